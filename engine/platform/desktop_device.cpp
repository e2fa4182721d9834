/*
 * Fills in the device facts once, in the constructor, from the options, the data folder, the
 * operating system, the locale, the build and SDL. The model and screen density have fallbacks for
 * when they can't be detected. Addresses go to SDL or, when opening is switched off, just to the
 * log.
 */
#include "engine/core/log.h"
#include "engine/platform/device_identifier.h"
#include "engine/platform/device_info.h"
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

std::string machineModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    // A missing file or a blank name falls through to uname, which gives text such as "Linux
    // x86_64".
    if (in && std::getline(in, name) && !trimmed(name).empty()) return trimmed(name);
    utsname info{};
    if (uname(&info) == 0) return std::string(info.sysname) + " " + info.machine;
    return "Desktop";
}

// Display density and size from SDL when its video part is running; the defaults otherwise.
ScreenInfo displayScreen() {
    ScreenInfo screen;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return screen;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    // Takes the mean of both axes, so 90 and 110 give 100. A failed query or a zero density keeps
    // the default.
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && hdpi > 0 && vdpi > 0) screen.dpi = (hdpi + vdpi) * 0.5f;
    return screen;
}

}  // namespace

DesktopDevice::DesktopDevice(const DesktopDeviceOptions& options)
    : DeviceInfo(DeviceFacts{}), openAddresses_(options.openAddresses) {
    // An identifier given in the options skips the data folder, so nothing is read or written
    // there.
    facts_.uniqueIdentifier = options.deviceId ? *options.deviceId : loadOrCreateDeviceIdentifier(options.dataFolder);
    facts_.model = machineModel();
    facts_.systemLanguage = systemLanguageFromLocale(processLocaleName());
    facts_.applicationVersion = applicationVersionOfBuild();
    facts_.platform = PlatformKind::Other;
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
