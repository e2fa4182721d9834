#pragma once
// An axis-aligned box in the object's local space.

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

    ColliderGeometry geometry() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    Vector3 center_{};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
