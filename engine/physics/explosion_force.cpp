/*
 * Computes a single push, a force and the point it acts at, from plain values without touching any
 * world state; an empty result means out of range.
 */
#include "engine/physics/explosion_force.h"

namespace engine {

std::optional<ExplosionPush> explosionPush(float strength, const Vector3& centre, float radius, float upwardsModifier,
                                           const Vector3& nearestPoint, const Vector3& centreOfMass) {
    const float distance = Vector3::distance(centre, nearestPoint);
    if (radius > 0 && distance > radius) return std::nullopt;
    // Strength 100, radius 10 and distance 4 give a falloff of 0.6 and a force of length 60.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    const Vector3 lowered = centre - Vector3(0, upwardsModifier, 0);
    Vector3 direction = (centreOfMass - lowered).normalized();
    if (direction == Vector3{}) direction = Vector3::up();
    return ExplosionPush{direction * (strength * falloff), nearestPoint};
}

}  // namespace engine
