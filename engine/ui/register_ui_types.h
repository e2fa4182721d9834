#pragma once
// Registers every UI component type, their fields and bindable operations, and the loaders of
// the UI's assets (sprites, animation clips, animator controllers).

namespace engine {

class TypeRegistry;

void registerUiTypes(TypeRegistry& registry);

}  // namespace engine
