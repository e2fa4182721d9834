/*
 * Reduces a convex hull to a limited number of corners while keeping its volume. The full hull is
 * built first, then a smaller one grows from up to four widely spread corners by taking in
 * whichever remaining corner lies farthest outside it. Each addition rebuilds the smaller hull
 * from nothing, because its planes decide the next choice. Growth stops at the limit or when no
 * corner stands out by more than a tolerance, and the result is then scaled up. No state survives
 * between calls.
 */
#include "engine/physics/hull_reduction.h"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

struct Plane {
    btVector3 normal;  // outward, unit length
    btScalar offset;   // normal . p for points on the plane
};

struct Hull {
    std::vector<btVector3> corners;
    std::vector<Plane> planes;
    // Mean of the corners, not the centre of mass. For a solid hull it lies inside, which the
    // volume sum and the outward normals both depend on.
    btVector3 centre{0, 0, 0};
    btScalar volume = 0;
};

Hull hullOf(const std::vector<btVector3>& points) {
    Hull hull;
    if (points.empty()) return hull;
    btConvexHullComputer computer;
    // The stride is the whole btVector3, which carries a fourth scalar after x, y and z. The two
    // zeros ask for no shrinking.
    computer.compute(&points[0].x(), int(sizeof(btVector3)), int(points.size()), 0, 0);
    for (int i = 0; i < computer.vertices.size(); ++i) {
        hull.corners.push_back(computer.vertices[i]);
        hull.centre += computer.vertices[i];
    }
    if (hull.corners.empty()) return hull;
    hull.centre /= btScalar(hull.corners.size());
    for (int f = 0; f < computer.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &computer.edges[computer.faces[f]];
        std::vector<btVector3> polygon;
        const btConvexHullComputer::Edge* edge = first;
        // A face cannot have more corners than the hull, so the size test ends the walk even if
        // the edges never return to the first.
        do {
            polygon.push_back(computer.vertices[edge->getSourceVertex()]);
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && polygon.size() <= size_t(computer.vertices.size()));
        if (polygon.size() < 3) continue;
        btVector3 normal(0, 0, 0);
        // Fans the face into triangles. Each cross product is twice a triangle's area, so its dot
        // with the vector to the centre is six times a tetrahedron's volume. In a unit cube each
        // of the 12 triangles adds 0.5 / 6, which sums to 1.
        for (size_t i = 1; i + 1 < polygon.size(); ++i) {
            const btVector3 area = (polygon[i] - polygon[0]).cross(polygon[i + 1] - polygon[0]);
            normal += area;
            hull.volume += std::fabs(area.dot(hull.centre - polygon[0])) / 6;
        }
        if (normal.length2() < SIMD_EPSILON * SIMD_EPSILON) continue;
        normal.normalize();
        // The winding of the face is not relied on: a normal that points towards the centre is
        // turned round.
        if (normal.dot(hull.centre - polygon[0]) > 0) normal = -normal;
        hull.planes.push_back({normal, normal.dot(polygon[0])});
    }
    return hull;
}

// How far `p` lies outside the hull (negative inside).
btScalar outside(const Hull& hull, const btVector3& p) {
    // With no planes this stays at minus infinity, so callers must treat a flat hull separately.
    // Beyond an edge or corner the result is less than the true distance.
    btScalar most = -SIMD_INFINITY;
    for (const Plane& plane : hull.planes) most = std::max(most, plane.normal.dot(p) - plane.offset);
    return most;
}

size_t farthestFrom(const std::vector<btVector3>& points, const btVector3& from) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].distance2(from) > points[best].distance2(from)) best = i;
    return best;
}

// Four corners spanning as much as they can: two far apart, the farthest from their line, the
// farthest from their plane.
std::vector<size_t> seedCorners(const std::vector<btVector3>& corners) {
    // Two sweeps find a distant pair without comparing every pair; it need not be the most distant
    // one.
    const size_t a = farthestFrom(corners, corners[0]);
    const size_t b = farthestFrom(corners, corners[a]);
    const btVector3 axis = (corners[b] - corners[a]).normalized();
    size_t c = a;
    btScalar bestLine = -1;
    for (size_t i = 0; i < corners.size(); ++i) {
        const btScalar d = (corners[i] - corners[a]).cross(axis).length2();
        if (d > bestLine) bestLine = d, c = i;
    }
    const btVector3 normal = (corners[b] - corners[a]).cross(corners[c] - corners[a]);
    size_t d = a;
    btScalar bestPlane = -1;
    for (size_t i = 0; i < corners.size(); ++i) {
        // The normal is not unit length, which is fine because the values are only compared with
        // each other.
        const btScalar distance = std::fabs(normal.dot(corners[i] - corners[a]));
        if (distance > bestPlane) bestPlane = distance, d = i;
    }
    std::vector<size_t> seed{a, b, c, d};
    // The same corner can be picked twice; merging repeats keeps them from using up the corner
    // limit.
    std::sort(seed.begin(), seed.end());
    seed.erase(std::unique(seed.begin(), seed.end()), seed.end());
    return seed;
}

}  // namespace

float hullVolume(const std::vector<btVector3>& points) { return float(hullOf(points).volume); }

std::vector<btVector3> boundedHull(const std::vector<btVector3>& points, int maxPoints) {
    const Hull full = hullOf(points);
    // Limits of 1 to 3 also return the full hull, since fewer than four corners enclose no volume.
    if (maxPoints <= 0 || int(full.corners.size()) <= maxPoints || maxPoints < 4 || full.volume <= 0)
        return full.corners;

    std::vector<bool> taken(full.corners.size(), false);
    std::vector<btVector3> kept;
    for (size_t i : seedCorners(full.corners)) {
        taken[i] = true;
        kept.push_back(full.corners[i]);
    }
    Hull reduced = hullOf(kept);
    // The cube root turns volume into a length, so the tolerance follows the size of the hull: a
    // volume of 8 gives 2e-6.
    const btScalar tolerance = btScalar(1e-6) * std::cbrt(full.volume);
    while (int(kept.size()) < maxPoints) {
        size_t best = 0;
        btScalar farthest = tolerance;
        bool found = false;
        for (size_t i = 0; i < full.corners.size(); ++i) {
            if (taken[i]) continue;
            // A flat start has no planes yet: any corner off it will do, the farthest first.
            const btScalar d = reduced.planes.empty() ? full.corners[i].distance(reduced.centre) : outside(reduced, full.corners[i]);
            if (d > farthest) farthest = d, best = i, found = true;
        }
        if (!found) break;
        taken[best] = true;
        kept.push_back(full.corners[best]);
        reduced = hullOf(kept);
    }
    if (reduced.volume <= 0) return full.corners;
    // Volume grows with the cube of length: 8 against 1 gives a factor of 2. Scaled corners can
    // therefore lie outside the original hull.
    const btScalar grow = std::cbrt(full.volume / reduced.volume);
    std::vector<btVector3> out;
    out.reserve(reduced.corners.size());
    for (const btVector3& p : reduced.corners) out.push_back(reduced.centre + (p - reduced.centre) * grow);
    return out;
}

}  // namespace engine::detail
