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

namespace app {

void registerAllTypes(engine::TypeRegistry& registry) {
    engine::registerCoreTypes(registry);
#ifdef SHREDDER_HAS_PHYSICS
    engine::registerPhysicsTypes(registry);
#endif
#ifdef SHREDDER_HAS_RENDER
    engine::registerRenderTypes(registry);
#endif
#ifdef SHREDDER_HAS_AUDIO
    engine::registerAudioTypes(registry);
#endif
}

}  // namespace app
