/*
 * Builds the platform objects from one PlatformSetup, registers each of them as an engine service
 * and adds three of them as frame systems. The returned struct holds the same shared pointers that
 * were passed to the engine, so callers work on the same instances.
 */
#include "engine/platform/platform_services.h"

#include "engine/core/engine.h"
#include "engine/platform/device_info.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/resources.h"

namespace engine {

PlatformServices installPlatformServices(Engine& engine, const PlatformSetup& setup) {
    PlatformServices s;
    s.config = std::make_shared<LaunchConfig>(setup.config);
    // open() returns a working store even when the file is unusable, so there is no failure to
    // handle here.
    s.preferences = PreferenceStore::open(setup.dataFolder / kPreferenceFileName);
    DesktopDeviceOptions deviceOptions{setup.dataFolder, setup.deviceId, setup.openAddresses};
    s.device = std::make_shared<DesktopDevice>(deviceOptions);
    if (setup.fixedStart) s.clock = std::make_shared<GameClock>(*setup.fixedStart, engine);
    else s.clock = std::make_shared<SystemClock>();
    s.resources = std::make_shared<Resources>(engine.contentRoot());
    s.http = std::make_shared<HttpClient>();
    // Needs the HTTP client made above. Creation reads the cached values at once but sends no
    // request; that waits for a forceUpdate() call.
    s.remoteSettings = RemoteSettings::create(s.http, setup.config.remoteSettingsUrl.value_or(""),
                                              setup.dataFolder / kRemoteSettingsCacheName,
                                              setup.remoteSettingsTimeoutSeconds);

    engine.setService<LaunchConfig>(s.config);
    engine.setService<PreferenceStore>(s.preferences);
    engine.setService<DeviceInfo>(s.device);
    engine.setService<Clock>(s.clock);
    engine.setService<Resources>(s.resources);
    engine.setService<HttpClient>(s.http);
    engine.setService<RemoteSettings>(s.remoteSettings);
    engine.addSystem(s.http);
    engine.addSystem(s.remoteSettings);
    engine.addSystem(s.preferences);
    return s;
}

}  // namespace engine
