#pragma once
// Device and application facts: identity, model, language, version, platform, screen, and
// opening an address. `DeviceInfo` is the service games use; `FixedDevice` is its twin with
// facts set by the caller (tests, headless runs); `DesktopDevice` detects them on the desktop.

#include "engine/core/math.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class PlatformKind { Android, IPhone, Other };

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// Pixels; the safe area is the part clear of notches, in pixels with the origin bottom-left.
struct ScreenInfo {
    int width = 720;
    int height = 1280;
    float dpi = 160;
    ScreenRect safeArea{0, 0, 720, 1280};
};

struct DeviceFacts {
    std::string uniqueIdentifier;
    std::string model = "Desktop";
    std::string systemLanguage = "English";
    std::string applicationVersion;
    PlatformKind platform = PlatformKind::Other;
    ScreenInfo screen;
};

class DeviceInfo {
public:
    explicit DeviceInfo(DeviceFacts facts) : facts_(std::move(facts)) {}
    virtual ~DeviceInfo() = default;

    const std::string& uniqueIdentifier() const { return facts_.uniqueIdentifier; }
    const std::string& model() const { return facts_.model; }
    // One of the 43 system language names, "Unknown" otherwise.
    const std::string& systemLanguage() const { return facts_.systemLanguage; }
    const std::string& applicationVersion() const { return facts_.applicationVersion; }
    PlatformKind platform() const { return facts_.platform; }
    int screenWidth() const { return facts_.screen.width; }
    int screenHeight() const { return facts_.screen.height; }
    float dpi() const { return facts_.screen.dpi; }
    ScreenRect safeArea() const { return facts_.screen.safeArea; }
    const ScreenInfo& screen() const { return facts_.screen; }
    // The window reports its size here when it opens or changes.
    void setScreen(const ScreenInfo& screen) { facts_.screen = screen; }

    // Opens the address in the system (browser, store); every address is also recorded.
    void openUrl(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

protected:
    // Hands the address to the system; the fixed twin only records it.
    virtual void openExternally(const std::string& url) = 0;
    DeviceFacts facts_;

private:
    std::vector<std::string> openedUrls_;
};

// Facts chosen by the caller; addresses are recorded, never opened.
class FixedDevice : public DeviceInfo {
public:
    explicit FixedDevice(DeviceFacts facts) : DeviceInfo(std::move(facts)) {}
    DeviceFacts& facts() { return facts_; }

protected:
    void openExternally(const std::string&) override {}
};

struct DesktopDeviceOptions {
    std::filesystem::path dataFolder;           // keeps the generated device identifier
    std::optional<std::string> deviceId;        // overrides the kept identifier (not stored)
    bool openAddresses = true;                  // false: record only (headless runs)
};

// Identifier from the data folder, model from the machine, language from the locale, version
// from the build, pixel density from SDL when a display is there.
class DesktopDevice : public DeviceInfo {
public:
    explicit DesktopDevice(const DesktopDeviceOptions& options);

protected:
    void openExternally(const std::string& url) override;

private:
    bool openAddresses_;
};

// The version text of this build ("1.0.0").
std::string applicationVersionOfBuild();
// "Android", "IPhone" or "Other".
std::string platformKindName(PlatformKind kind);

}  // namespace engine
