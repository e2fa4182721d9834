#pragma once
// A sphere; a non-uniform scale uses its largest component.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderGeometry geometry() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    Vector3 center_{};
    float radius_ = 0.5f;
};

}  // namespace engine
