#pragma once
// Creates the platform services and installs them on an engine:
//   engine.service<PreferenceStore>(), <DeviceInfo>(), <Clock>(), <Resources>(),
//   <HttpClient>(), <RemoteSettings>(), <LaunchConfig>().
// The HTTP client, remote settings and the store take part in the frame as systems (in that
// order: transfers are polled and settings delivered at the start of a frame, the store
// commits at its end).

#include "engine/platform/clock.h"
#include "engine/platform/launch_config.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class PreferenceStore;
class DeviceInfo;
class Resources;
class HttpClient;
class RemoteSettings;

struct PlatformSetup {
    std::filesystem::path dataFolder;       // store, device identifier, remote settings cache
    std::optional<std::string> deviceId;    // overrides the kept identifier
    std::optional<UtcTime> fixedStart;      // the clock starts here and follows game time
    bool openAddresses = true;              // false: addresses are recorded only
    LaunchConfig config;
    float remoteSettingsTimeoutSeconds = 10;
};

struct PlatformServices {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Resources> resources;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<RemoteSettings> remoteSettings;
    std::shared_ptr<LaunchConfig> config;
};

// File names inside the data folder.
inline constexpr const char* kPreferenceFileName = "prefs.sqlite";
inline constexpr const char* kRemoteSettingsCacheName = "remote_settings.json";

PlatformServices installPlatformServices(Engine& engine, const PlatformSetup& setup);

// The user data folder of the desktop build (SDL's preference path), created if needed.
std::filesystem::path defaultDataFolder();

}  // namespace engine
