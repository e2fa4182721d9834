#pragma once
// Registers the components of every engine module: core, physics, render, audio, UI.

namespace engine {

class TypeRegistry;

void registerEngineTypes(TypeRegistry& registry);

}  // namespace engine
