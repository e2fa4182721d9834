#pragma once
// Registers the spiral mini-game's components with their scene fields and bindable operations.

namespace engine {
class TypeRegistry;
}

namespace Gyrelle {

void registerSpiralTypes(engine::TypeRegistry& registry);

}  // namespace Gyrelle
