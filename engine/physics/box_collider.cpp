/*
 * Holds a box's center and size and copies them into a ColliderGeometry on request; setters store
 * the value before calling geometryChanged().
 */
#include "engine/physics/box_collider.h"

namespace engine {

void BoxCollider::setCenter(const Vector3& center) {
    center_ = center;
    geometryChanged();
}

void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    geometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

}  // namespace engine
