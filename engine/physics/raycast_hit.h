#pragma once
// Ray-cast results and options.

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Every layer but "Ignore Raycast" (2).
constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr uint32_t kAllLayers = ~0u;
constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Ref<Collider> collider;
    // The body the collider belongs to; unset for a static collider.
    Ref<Rigidbody> rigidbody;
    Vector3 point;
    Vector3 normal;
    // From the ray's origin to the point.
    float distance = 0;

    // The body's transform when the collider belongs to one, otherwise the collider's own.
    Transform* transform() const;
};

}  // namespace engine
