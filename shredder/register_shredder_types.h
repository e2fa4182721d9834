#pragma once

namespace engine {
class TypeRegistry;
}

namespace ShredderGame {
// Registers the shredder game's components with their fields and bindable operations.
void registerShredderTypes(engine::TypeRegistry& registry);
}  // namespace ShredderGame
