#pragma once

namespace engine {
class TypeRegistry;
}

namespace ShredderGame {
// Registers the foundation's components (AppData) with their fields.
void registerFoundationTypes(engine::TypeRegistry& registry);
}  // namespace ShredderGame
