/*
 * Turns collider geometry and an object scale into Bullet shapes, along with the volume used to
 * share a body's mass. buildShape makes boxes, spheres and capsules directly and sends meshes
 * either to a triangle mesh or to a convex hull. The hull path has two stages: hullPointsOf scales
 * the vertices, picks the corners and fits a box to them, then convexHull makes Bullet shapes from
 * that result, which a caller may also keep and pass in again. Sizes are clamped to a small
 * positive minimum, and a mesh that gives no shape is reported through the error string.
 */
#include "engine/physics/shape_factory.h"

#include "engine/physics/bullet_math.h"
#include "engine/physics/hull_reduction.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Floor for half extents, radii and margins, so a zero size or scale still gives a shape with some
// thickness.
constexpr float kSmallest = 1e-4f;

Vector3 absolute(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

BuiltShape convexHull(const HullPoints& hull, std::string& error) {
    BuiltShape out;
    if (hull.points.empty()) {
        error = "the mesh has no vertices";
        return out;
    }
    // btVector3 holds four scalars, so the stride has to be passed for Bullet to step from one
    // point to the next.
    auto shape = std::make_unique<btConvexHullShape>(&hull.points[0].x(), int(hull.points.size()), int(sizeof(btVector3)));
    btVector3 low, high;
    shape->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    // Bullet grows a hull by its margin: keep that small next to the hull itself.
    const float smallestHalf = std::max(kSmallest, float(size[size.minAxis()]) * 0.5f);
    // Bounds 0.1 across at their thinnest give a half of 0.05 and a margin of 0.005; from a half
    // of 0.2 upwards the margin stays at 0.02.
    shape->setMargin(std::clamp(0.1f * smallestHalf, kSmallest, 0.02f));
    out.volume = hull.volume;
    out.shape = std::move(shape);
    const btVector3& half = hull.boxHalfExtents;
    // fitBox leaves the extents at zero for a hull without volume, and then there is no box.
    if (half.x() > 0 && half.y() > 0 && half.z() > 0) {
        auto box = std::make_unique<btBoxShape>(half);
        box->setMargin(marginFor(half[half.minAxis()]));
        out.box = std::move(box);
        out.boxFrame = hull.boxFrame;
    }
    return out;
}

// The box of HullPoints: the corners' covariance gives the axes, their extent along each the
// size, shrunk evenly to the hull's volume.
void fitBox(HullPoints& hull) {
    const std::vector<btVector3>& points = hull.points;
    const float volume = hullVolume(points);
    // Flat or too small point sets keep zero extents, which convexHull reads as having no box.
    if (points.size() < 4 || volume <= 0) return;
    btVector3 centre(0, 0, 0);
    for (const btVector3& p : points) centre += p;
    centre /= btScalar(points.size());
    // The sums are not divided by the point count: that would scale the matrix but leave its axes
    // the same.
    btMatrix3x3 covariance(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const btVector3& p : points) {
        const btVector3 d = p - centre;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) covariance[r][c] += d[r] * d[c];
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    covariance.diagonalize(axes, btScalar(1e-9), 32);
    // A negative determinant means a mirrored frame, which a rigid transform can't hold. Negating
    // the first column makes it a rotation and keeps the same axis lines.
    if (axes.determinant() < 0) axes.setValue(-axes[0][0], axes[0][1], axes[0][2], -axes[1][0], axes[1][1], axes[1][2],
                                              -axes[2][0], axes[2][1], axes[2][2]);
    btVector3 low(SIMD_INFINITY, SIMD_INFINITY, SIMD_INFINITY), high = -low;
    for (const btVector3& p : points) {
        // A vector times a matrix applies the transpose, which for a rotation is the inverse.
        const btVector3 q = (p - centre) * axes;  // in the axes' frame
        low.setMin(q);
        high.setMax(q);
    }
    const btVector3 half = (high - low) * 0.5f;
    const float boxVolume = float(8 * half.x() * half.y() * half.z());
    if (boxVolume <= 0) return;
    // A hull of volume 1 in a box of volume 8 scales each half extent by the cube root of 1/8, so
    // 0.5. The cap at 1 means the box is never enlarged.
    hull.boxHalfExtents = half * std::min(1.0f, std::cbrt(volume / boxVolume));
    // The box sits at the middle of the extents, which can differ from the corners' mean, turned
    // back into the mesh's coordinates.
    hull.boxFrame = btTransform(axes, centre + axes * ((low + high) * 0.5f));
}

BuiltShape triangleMesh(const MeshData& mesh, const Vector3& scale, std::string& error) {
    BuiltShape out;
    auto triangles = std::make_unique<btTriangleMesh>();
    const size_t vertices = mesh.positions.size();
    for (const auto& submesh : mesh.submeshes) {
        // Leftover indices that make no full triangle are ignored: 7 indices give two triangles.
        for (size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const uint32_t a = submesh[i], b = submesh[i + 1], c = submesh[i + 2];
            // A triangle with an index past the vertices is dropped before anything is read
            // through it.
            if (a >= vertices || b >= vertices || c >= vertices) continue;
            triangles->addTriangle(toBullet(Vector3::scale(mesh.positions[a], scale)),
                                   toBullet(Vector3::scale(mesh.positions[b], scale)),
                                   toBullet(Vector3::scale(mesh.positions[c], scale)), false);
        }
    }
    if (triangles->getNumTriangles() == 0) {
        error = "the mesh has no triangles";
        return out;
    }
    // The shape refers to the triangle storage without owning it, so both travel in the same
    // BuiltShape and the storage must live as long as the shape is in use. Volume stays 0 on this
    // path.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    out.triangles = std::move(triangles);
    out.concave = true;
    return out;
}

}  // namespace

HullPoints hullPointsOf(const MeshData& mesh, const Vector3& objectScale, int maxPoints) {
    const Vector3 scale = absolute(objectScale);
    HullPoints out;
    std::vector<btVector3> vertices;
    vertices.reserve(mesh.positions.size());
    for (const Vector3& p : mesh.positions) vertices.push_back(toBullet(Vector3::scale(p, scale)));
    out.points = boundedHull(vertices, 0);
    // No hull corners means the vertices span no volume, so they are used as they are.
    if (out.points.empty()) {
        out.points = vertices;
        if (out.points.empty()) return out;
    }
    // The full hull's bounds as Bullet gives them with its default margin, as mass shares have
    // always been measured.
    const btConvexHullShape full(&out.points[0].x(), int(out.points.size()), int(sizeof(btVector3)));
    btVector3 low, high;
    full.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    out.volume = float(size.x() * size.y() * size.z());
    // Reduced after the volume was taken, so the corner limit doesn't alter mass shares; the box
    // below is fitted to the corners that remain.
    if (maxPoints > 0 && int(out.points.size()) > maxPoints) out.points = boundedHull(out.points, maxPoints);
    fitBox(out);
    return out;
}

// A half extent of 0.1 gives 0.02, and 0.2 or more gives 0.04.
float marginFor(float halfExtent) { return std::clamp(halfExtent * 0.2f, kSmallest, 0.04f); }

BuiltShape buildShape(const ColliderGeometry& geometry, const MeshData* mesh, const Vector3& objectScale,
                      bool allowConcave, int maxHullPoints, const HullPoints* hull, std::string& error) {
    const Vector3 scale = absolute(objectScale);
    BuiltShape out;
    switch (geometry.kind) {
        case ColliderGeometry::Kind::Box: {
            const Vector3 half = Vector3::scale(absolute(geometry.size), scale) * 0.5f;
            // A flat box gets a little thickness: size (2, 0, 1) at scale 1 has half extents (1,
            // 0.0001, 0.5).
            const btVector3 extents(std::max(half.x, kSmallest), std::max(half.y, kSmallest), std::max(half.z, kSmallest));
            auto box = std::make_unique<btBoxShape>(extents);
            box->setMargin(marginFor(extents[extents.minAxis()]));
            out.volume = float(8 * extents.x() * extents.y() * extents.z());
            out.shape = std::move(box);
            return out;
        }
        case ColliderGeometry::Kind::Sphere: {
            const float radius = std::max(std::fabs(geometry.radius) * std::max({scale.x, scale.y, scale.z}), kSmallest);
            out.shape = std::make_unique<btSphereShape>(radius);
            out.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
            return out;
        }
        case ColliderGeometry::Kind::Capsule: {
            const int axis = std::clamp(geometry.direction, 0, 2);
            // The two axes across the capsule: for axis 1 these are 2 and 0.
            const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float radius = std::max(std::fabs(geometry.radius) * across, kSmallest);
            // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 gives a
            // cylinder of 1; a height below twice the radius gives 0, in effect a sphere.
            const float cylinder = std::max(std::fabs(geometry.height) * scale[axis] - 2 * radius, 0.0f);
            if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            out.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
            return out;
        }
        case ColliderGeometry::Kind::ConvexMesh:
        case ColliderGeometry::Kind::TriangleMesh:
            if (!mesh || mesh->positions.empty()) {
                error = "the mesh has no vertices";
                return out;
            }
            if (geometry.kind == ColliderGeometry::Kind::TriangleMesh && allowConcave)
                return triangleMesh(*mesh, scale, error);
            // Neither mesh nor scale is applied to a given hull, so it must have been made from
            // this mesh at this scale.
            if (hull) return convexHull(*hull, error);
            return convexHull(hullPointsOf(*mesh, scale, maxHullPoints), error);
    }
    return out;
}

}  // namespace engine::detail
