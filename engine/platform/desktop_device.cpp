/*
 * Gathers the facts about a desktop machine when the device is constructed and hands addresses to
 * the system browser. The constructor fills the facts its base class holds, taking each from its
 * own source: the options or data folder, the machine, the locale, the build and SDL.
 */
#include "engine/core/log.h"
#include "engine/platform/device_identifier.h"
#include "engine/platform/device_info.h"
#include "engine/platform/display_density.h"
#include "engine/platform/system_language.h"

#include <SDL.h>

#include <fstream>
#include <sys/utsname.h>

namespace engine {
namespace {

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

// Tries the product name that Linux publishes from the firmware, then the system name with the
// machine type, such as "Linux x86_64", then a fixed word. A blank product name counts as missing.
std::string machineModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (in && std::getline(in, name) && !trimmed(name).empty()) return trimmed(name);
    utsname info{};
    if (uname(&info) == 0) return std::string(info.sysname) + " " + info.machine;
    return "Desktop";
}

// The first display's density; the default size until a window reports its own.
ScreenInfo displayScreen() {
    ScreenInfo screen;
    screen.dpi = displayDensity(0);
    return screen;
}

}  // namespace

DesktopDevice::DesktopDevice(const DesktopDeviceOptions& options)
    : DeviceInfo(DeviceFacts{}), openAddresses_(options.openAddresses) {
    // A given identifier bypasses the data folder altogether, so nothing is read or written there.
    facts_.uniqueIdentifier = options.deviceId ? *options.deviceId : loadOrCreateDeviceIdentifier(options.dataFolder);
    facts_.model = machineModel();
    facts_.systemLanguage = systemLanguageFromLocale(processLocaleName());
    facts_.applicationVersion = applicationVersionOfBuild();
    facts_.platform = PlatformKind::Other;
    // SDL's video part must already run here, or the density stays at the fallback until setScreen
    // replaces it.
    facts_.screen = displayScreen();
}

void DesktopDevice::openExternally(const std::string& url) {
    if (!openAddresses_) {
        log::info("Open address (recorded, not opened): " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) log::warning("Cannot open address " + url + ": " + SDL_GetError());
}

}  // namespace engine
