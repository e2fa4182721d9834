#pragma once
// What a contact event carries: the other side, the contact points and how fast the two bodies
// approached each other.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point;
    // Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    // Negative while the two shapes overlap.
    float separation = 0;
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    // Velocity of the other body minus this body's, at the contact, as it was before the step
    // resolved the contact (so a falling box reports its impact speed). Zero for exits.
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
    // The other collider, its body (unset when it is static) and the other body's object (the
    // collider's own object when it is static).
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<SceneObject> gameObject;
    // This side's collider (a child collider of this body, or the receiving object's own).
    Ref<Collider> thisCollider;

    int contactCount() const { return int(contacts.size()); }
};

}  // namespace engine
