#include "app/register_all_types.h"

#include "engine/core/reflection.h"

namespace app {

void registerAllTypes(engine::TypeRegistry& registry) {
    engine::registerCoreTypes(registry);
}

}  // namespace app
