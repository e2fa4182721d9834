#pragma once
// Registers the physics components (Rigidbody, BoxCollider, SphereCollider, CapsuleCollider,
// MeshCollider and their base Collider) with their scene fields.

namespace engine {

class TypeRegistry;
void registerPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
