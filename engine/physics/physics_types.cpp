/*
 * Ties scene field names to component settings through pointers to members. MeshCollider's are
 * private, which is why it befriends registerPhysicsTypes; a new private field on any component
 * needs the same access.
 */
#include "engine/physics/physics_types.h"

#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& registry) {
    // Only settings are listed: velocity_ and angularVelocity_ have no entry, so they are not
    // among the scene fields.
    registry.add<Rigidbody>("Rigidbody")
        .field("mass", &Rigidbody::mass_)
        .field("isKinematic", &Rigidbody::isKinematic_)
        .field("useGravity", &Rigidbody::useGravity_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_);
    // The shapes below name Collider as their base, so it is added first and isTrigger is listed
    // once.
    registry.add<Collider>("Collider").field("isTrigger", &Collider::isTrigger_);
    registry.add<BoxCollider, Collider>("BoxCollider")
        .field("center", &BoxCollider::center_)
        .field("size", &BoxCollider::size_);
    registry.add<SphereCollider, Collider>("SphereCollider")
        .field("center", &SphereCollider::center_)
        .field("radius", &SphereCollider::radius_);
    registry.add<CapsuleCollider, Collider>("CapsuleCollider")
        .field("center", &CapsuleCollider::center_)
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
    registry.add<MeshCollider, Collider>("MeshCollider")
        .field("mesh", &MeshCollider::mesh_)
        .field("convex", &MeshCollider::convex_);
}

}  // namespace engine
