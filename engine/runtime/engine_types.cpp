/*
 * Hands one TypeRegistry to each module's own registration function, core first, so a component
 * added to a module needs no change here but a new module does.
 */
#include "engine/runtime/engine_types.h"

#include "engine/audio/register_audio_types.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"

namespace engine {

void registerEngineTypes(TypeRegistry& registry) {
    registerCoreTypes(registry);
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    registerAudioTypes(registry);
    registerUiTypes(registry);
}

}  // namespace engine
