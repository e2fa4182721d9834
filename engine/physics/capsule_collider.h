#pragma once
// A capsule along one local axis; `height` is the full length including both caps.

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum Direction { X = 0, Y = 1, Z = 2 };

    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

    ColliderGeometry geometry() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    Vector3 center_{};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = Y;
};

}  // namespace engine
