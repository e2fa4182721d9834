#pragma once
// A convex solid as a list of planar polygon faces. Faces keep their loops counter-clockwise
// about the outward normal (right-hand rule with the plain cross product), so that
// cross(b - a, c - a) points out of the solid for every fan triangle.

#include <glm/vec3.hpp>

#include <vector>

namespace content {

using Vec3 = glm::dvec3;

// Plane n.x = d; the solid lies on the side n.x <= d.
struct Plane {
    Vec3 normal{0, 1, 0};
    double offset = 0;
    double signedDistance(const Vec3& p) const;
};

enum class FaceKind {
    Surface,  // outside of the original part
    Cut,      // made by a fracture cut or hidden against another part: the broken inside
};

struct Face {
    Plane plane;
    std::vector<Vec3> loop;
    FaceKind kind = FaceKind::Surface;
};

class ConvexPolyhedron {
public:
    ConvexPolyhedron() = default;
    static ConvexPolyhedron box(const Vec3& min, const Vec3& max);
    // The convex hull of a point cloud; empty when the points span no volume.
    static ConvexPolyhedron hull(const std::vector<Vec3>& points);

    bool empty() const { return faces_.size() < 4; }
    const std::vector<Face>& faces() const { return faces_; }
    std::vector<Face>& faces() { return faces_; }

    // Keeps the part on the inner side of `plane`; new faces get `capKind`. Returns !empty().
    bool clip(const Plane& plane, FaceKind capKind);
    ConvexPolyhedron clipped(const Plane& plane, FaceKind capKind) const;
    // True when all of `other` lies outside one of this solid's face planes (no common volume).
    bool separatedFrom(const ConvexPolyhedron& other) const;

    double volume() const;
    Vec3 centroid() const;
    double surfaceArea() const;
    // Distinct corner points.
    std::vector<Vec3> vertices() const;
    void bounds(Vec3& min, Vec3& max) const;
    bool contains(const Vec3& p, double tolerance) const;
    void translate(const Vec3& by);

private:
    std::vector<Face> faces_;
};

// Tolerance used for on-plane tests, in world units.
constexpr double kPlaneEpsilon = 1e-7;

// Sorts a convex polygon's points counter-clockwise about `normal` and drops duplicates.
std::vector<Vec3> orderConvexLoop(std::vector<Vec3> points, const Vec3& normal);
double polygonArea(const std::vector<Vec3>& loop, const Vec3& normal);
// Part of a convex polygon on the inner side of a plane.
std::vector<Vec3> clipPolygon(const std::vector<Vec3>& loop, const Plane& plane);

}  // namespace content
