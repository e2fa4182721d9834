/*
 * Records and forwards opened addresses, and supplies the build's version text and the platform
 * names.
 */
#include "engine/platform/device_info.h"

#ifndef SHREDDER_APP_VERSION
#define SHREDDER_APP_VERSION "0.0.0"
#endif

namespace engine {

void DeviceInfo::openUrl(const std::string& url) {
    // Recorded first, so the list holds the address whatever openExternally does with it.
    openedUrls_.push_back(url);
    openExternally(url);
}

std::string applicationVersionOfBuild() { return SHREDDER_APP_VERSION; }

std::string platformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android: return "Android";
        case PlatformKind::IPhone: return "IPhone";
        case PlatformKind::Other: return "Other";
    }
    return "Other";
}

}  // namespace engine
