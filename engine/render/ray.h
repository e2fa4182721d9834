#pragma once
// A half-line in world space, as made by Camera::screenPointToRay and taken by ray casts.

#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};  // unit length

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

// A plane through `point` with unit `normal`; `raycast` gives the distance along the ray to the
// plane (false when the ray is parallel to it or the plane lies behind the origin).
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;  // signed distance of the origin from the plane along -normal

    Plane() = default;
    Plane(const Vector3& n, const Vector3& point) : normal(n.normalized()), distance(-Vector3::dot(normal, point)) {}
    float getDistanceToPoint(const Vector3& p) const { return Vector3::dot(normal, p) + distance; }
    bool raycast(const Ray& ray, float& enter) const {
        float denom = Vector3::dot(ray.direction, normal);
        float num = -Vector3::dot(ray.origin, normal) - distance;
        if (std::fabs(denom) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = num / denom;
        return enter > 0;
    }
};

}  // namespace engine
