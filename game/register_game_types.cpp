/*
 * Fills a single type registry by passing the caller's reference from one folder's registration
 * function to the next, the engine's types first, so the scenes and templates read later find them
 * all in one place.
 */
#include "game/register_game_types.h"

#include "backend/register_backend_types.h"
#include "engine/runtime/engine_types.h"
#include "foundation/register_foundation_types.h"
#include "localization/register_localization_types.h"
#include "menu/register_menu_types.h"
#include "shredder/register_shredder_types.h"
#include "spiral/register_spiral_types.h"

namespace ShredderGame {

void registerGameTypes(engine::TypeRegistry& registry) {
    engine::registerEngineTypes(registry);
    registerFoundationTypes(registry);
    registerLocalizationTypes(registry);
    registerBackendTypes(registry);
    registerShredderTypes(registry);
    registerMenuTypes(registry);
    Gyrelle::registerSpiralTypes(registry);
}

}  // namespace ShredderGame
