/*
 * Keeps a capsule's centre, radius, height and axis; each setter stores its value unchecked and
 * calls geometryChanged() even when nothing differs, and geometry() copies the fields into the
 * description the collider hands out as its shape.
 */
#include "engine/physics/capsule_collider.h"

namespace engine {

void CapsuleCollider::setCenter(const Vector3& center) {
    center_ = center;
    geometryChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    geometryChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    geometryChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    g.height = height_;
    g.direction = direction_;
    return g;
}

}  // namespace engine
