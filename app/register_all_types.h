#pragma once
// Registers the components of every module built into the executable.

namespace engine {
class TypeRegistry;
}

namespace app {

void registerAllTypes(engine::TypeRegistry& registry);

}  // namespace app
