#pragma once
// Internal: Bullet shapes for collider geometry at a given object scale.

#include "engine/core/math.h"
#include "engine/physics/collider_geometry.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btTransform.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    // Convex hulls only: the hull's box (see HullPoints) and its frame in the shape's.
    std::unique_ptr<btCollisionShape> box;
    btTransform boxFrame = btTransform::getIdentity();
    // Vertex storage of a triangle-mesh shape.
    std::unique_ptr<btTriangleMesh> triangles;
    // Solid volume (or a close stand-in) in world units, used to share a body's mass.
    float volume = 0;
    bool concave = false;
};

// The points of a mesh's convex collider at an object scale.
struct HullPoints {
    // The hull's corners, at most `maxPoints` of them (see boundedHull); the mesh's vertices
    // themselves when they span no volume.
    std::vector<btVector3> points;
    // Volume of the full hull's bounding box, used to share a body's mass.
    float volume = 0;
    // A box of the hull's own volume along its main axes, centred where its corners are.
    btVector3 boxHalfExtents{0, 0, 0};
    btTransform boxFrame = btTransform::getIdentity();
};
// Empty points when the mesh has no vertices.
HullPoints hullPointsOf(const MeshData& mesh, const Vector3& scale, int maxPoints);

// `mesh` is the resolved data for the mesh kinds. A triangle mesh becomes its convex hull unless
// `allowConcave`; `hull` is that hull when already known (else it is made with `maxHullPoints`).
// On failure the shape is null and `error` says why.
BuiltShape buildShape(const ColliderGeometry& geometry, const MeshData* mesh, const Vector3& scale,
                      bool allowConcave, int maxHullPoints, const HullPoints* hull, std::string& error);

// Margin for a convex shape whose smallest half extent is `halfExtent`: Bullet's 0.04 unless that
// would swallow a small shape.
float marginFor(float halfExtent);

}  // namespace engine::detail
