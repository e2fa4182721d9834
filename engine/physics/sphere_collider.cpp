/*
 * Keeps a sphere's centre and radius as given, calls geometryChanged after each set, and packs
 * both into the ColliderGeometry from which shapes are built.
 */
#include "engine/physics/sphere_collider.h"

namespace engine {

void SphereCollider::setCenter(const Vector3& center) {
    center_ = center;
    geometryChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    geometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

}  // namespace engine
