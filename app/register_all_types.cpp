/*
 * Fills one type registry by passing it to the registration function of each compiled-in module,
 * after the core types. Each call stands under the same macro as the include that declares it, so
 * a build without a module needs neither its header nor its function.
 */
#include "app/register_all_types.h"

#include "engine/core/reflection.h"

#ifdef SHREDDER_HAS_PHYSICS
#include "engine/physics/physics_types.h"
#endif
#ifdef SHREDDER_HAS_RENDER
#include "engine/render/register_render_types.h"
#endif
#ifdef SHREDDER_HAS_AUDIO
#include "engine/audio/register_audio_types.h"
#endif
#ifdef SHREDDER_HAS_UI
#include "engine/ui/register_ui_types.h"
#endif
#ifdef SHREDDER_HAS_FOUNDATION
#include "foundation/register_foundation_types.h"
#endif
#ifdef SHREDDER_HAS_LOCALIZATION
#include "localization/register_localization_types.h"
#endif
#ifdef SHREDDER_HAS_BACKEND
#include "backend/register_backend_types.h"
#endif
#ifdef SHREDDER_HAS_SHREDDER
#include "shredder/register_shredder_types.h"
#endif
#ifdef SHREDDER_HAS_MENU
#include "menu/register_menu_types.h"
#endif

namespace app {

// A new module needs two blocks under one macro: the include above and the call here.
void registerAllTypes(engine::TypeRegistry& registry) {
    engine::registerCoreTypes(registry);
#ifdef SHREDDER_HAS_PHYSICS
    engine::registerPhysicsTypes(registry);
#endif
#ifdef SHREDDER_HAS_RENDER
    // Depends on its own macro, not on SHREDDER_HAS_WINDOW, so render components can be registered
    // in a build that installs no window.
    engine::registerRenderTypes(registry);
#endif
#ifdef SHREDDER_HAS_AUDIO
    engine::registerAudioTypes(registry);
#endif
#ifdef SHREDDER_HAS_UI
    engine::registerUiTypes(registry);
#endif
#ifdef SHREDDER_HAS_FOUNDATION
    ShredderGame::registerFoundationTypes(registry);
#endif
#ifdef SHREDDER_HAS_LOCALIZATION
    registerLocalizationTypes(registry);
#endif
#ifdef SHREDDER_HAS_BACKEND
    ShredderGame::registerBackendTypes(registry);
#endif
#ifdef SHREDDER_HAS_SHREDDER
    ShredderGame::registerShredderTypes(registry);
#endif
#ifdef SHREDDER_HAS_MENU
    ShredderGame::registerMenuTypes(registry);
#endif
}

}  // namespace app
