/*
 * Installs the compiled-in modules on the session's engine and chooses the host of the run loop.
 * The SHREDDER_HAS_ macros decide at build time which blocks exist. A build with a window gets a
 * WindowHost even under --headless, while one without falls back to the plain HeadlessHost.
 */
#include "app/engine_modules.h"

#include "engine/core/engine.h"
#include "engine/platform/automation/script_runner.h"

#ifdef SHREDDER_HAS_PHYSICS
#include "engine/physics/physics_world.h"
#endif
#ifdef SHREDDER_HAS_AUDIO
#include "engine/audio/audio_system.h"
#endif
#ifdef SHREDDER_HAS_WINDOW
#include "app/window_host.h"
#endif
#ifdef SHREDDER_HAS_UI
#include "engine/ui/ui_system.h"
#endif
#ifdef SHREDDER_HAS_FOUNDATION
#include "engine/platform/device_info.h"
#include "foundation/velmora_aes.h"
#endif

namespace app {

std::unique_ptr<engine::RunHost> installEngineModules(engine::GameSession& session) {
    engine::Engine& engine = session.engine();
    const bool headless = session.options().headless;
    (void)engine;
    (void)headless;
#ifdef SHREDDER_HAS_FOUNDATION
    // The device key of stored progress and requests comes from this device's identifier.
    VelmoraAES::SetDeviceIdentifierProvider([&engine] {
        // Looked up on every call, and empty when there is no such service. The engine is captured
        // by reference, so it must outlive the last call.
        auto* device = engine.service<engine::DeviceInfo>();
        return device ? device->uniqueIdentifier() : std::string();
    });
#endif
#ifdef SHREDDER_HAS_PHYSICS
    engine::PhysicsWorld::install(engine);
#endif
#ifdef SHREDDER_HAS_AUDIO
    engine::AudioSystem::install(engine, headless ? engine::AudioBackendKind::Null : engine::AudioBackendKind::OpenAL);
#endif
#ifdef SHREDDER_HAS_WINDOW
    std::unique_ptr<engine::RunHost> host = WindowHost::install(session);  // installs input first
#ifdef SHREDDER_HAS_UI
    engine::UiSystem::install(engine);
#endif
    return host;
#else
    return std::make_unique<engine::HeadlessHost>();
#endif
}

}  // namespace app
