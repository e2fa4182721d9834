#pragma once
// Internal: conversions between engine math and Bullet. Both use the same component layout and
// quaternion convention, so values pass through unchanged.

#include "engine/core/math.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine::detail {

inline btVector3 toBullet(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBullet(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline Vector3 toEngine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion toEngine(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine::detail
