#pragma once

namespace engine {
class TypeRegistry;
}

namespace ShredderGame {
// Registers the menu's components with their fields and bindable operations.
void registerMenuTypes(engine::TypeRegistry& registry);
}  // namespace ShredderGame
