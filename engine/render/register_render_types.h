#pragma once
// Registers every render component (Camera, MeshFilter, MeshRenderer, Light,
// SceneRenderSettings, ParticleSystem, TrailRenderer) and the asset loaders for meshes,
// materials and textures (by content path or "builtin:" name).

namespace engine {
class TypeRegistry;
void registerRenderTypes(TypeRegistry& registry);
}  // namespace engine
