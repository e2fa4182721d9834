#pragma once

namespace engine {
class TypeRegistry;
}

namespace ShredderGame {
// Registers the back-end client's components.
void registerBackendTypes(engine::TypeRegistry& registry);
}  // namespace ShredderGame
