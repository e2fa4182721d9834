#pragma once
// The explosion force as Rigidbody::addExplosionForce applies it:
//   d = distance from `centre` to the body's nearest point (0 when the centre is inside);
//   no force when radius > 0 and d > radius;
//   magnitude = strength * (1 - d / radius), or strength when radius is 0;
//   direction = from the centre lowered by `upwardsModifier` along Y to the centre of mass
//               (straight up when the two coincide);
//   the force acts at the nearest point.

#include "engine/core/math.h"

#include <optional>

namespace engine {

struct ExplosionPush {
    Vector3 force;
    Vector3 point;
};

std::optional<ExplosionPush> explosionPush(float strength, const Vector3& centre, float radius, float upwardsModifier,
                                           const Vector3& nearestPoint, const Vector3& centreOfMass);

}  // namespace engine
