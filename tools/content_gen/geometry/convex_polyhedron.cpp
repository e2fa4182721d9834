/*
 * Represents a convex solid by its polygon faces and cuts, measures, moves and compares such
 * solids. Cutting trims the polygons that cross a plane, gathers the points that end up on it and
 * orders them into a new closing face. The measuring code splits faces into triangle fans and
 * relies on loops running counter-clockwise about the outward normal. A solid left with fewer than
 * four faces is cleared, so it reads as empty.
 */
#include "tools/content_gen/geometry/convex_polyhedron.h"

#include "tools/content_gen/geometry/convex_hull.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

// Positive means outside. The value is a true distance only while the normal has unit length,
// which the fixed tolerances in this code depend on.
double Plane::signedDistance(const Vec3& p) const { return glm::dot(normal, p) - offset; }

namespace {

// The helper axis must not be nearly parallel to n, or the cross product would be too short to
// normalise well. For n = (1, 0, 0) the y axis is used and the result is (0, 0, 1).
Vec3 anyPerpendicular(const Vec3& n) {
    Vec3 a = std::fabs(n.x) < 0.9 ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::normalize(glm::cross(n, a));
}

// Clipping keeps a convex loop's order; points that fell together merge, and points lying on the
// line through their neighbours go (they would only make zero-area triangles).
std::vector<Vec3> withoutRepeats(std::vector<Vec3> loop) {
    constexpr double kMerge = 1e-6, kStraight = 1e-7;
    std::vector<Vec3> out;
    for (const auto& p : loop)
        if (out.empty() || glm::distance(out.back(), p) >= kMerge) out.push_back(p);
    while (out.size() > 1 && glm::distance(out.front(), out.back()) < kMerge) out.pop_back();
    // Dropping a point gives its neighbours new neighbours, so passes repeat until one removes
    // nothing. Three points are left in any case.
    bool removed = true;
    while (removed && out.size() > 3) {
        removed = false;
        for (size_t i = 0; i < out.size() && out.size() > 3; ++i) {
            const Vec3& a = out[(i + out.size() - 1) % out.size()];
            const Vec3& b = out[i];
            const Vec3& c = out[(i + 1) % out.size()];
            double base = glm::length(c - a);
            // Twice the triangle's area divided by its base is the height of b above the line from
            // a to c. For (0,0,0), (1,0,0), (2,0,0) that is 0, so the middle point goes.
            if (base > 0 && glm::length(glm::cross(b - a, c - a)) / base < kStraight) {
                out.erase(out.begin() + long(i));
                removed = true;
            }
        }
    }
    return out;
}

// Planes facing opposite ways do not match, even when they coincide in space, because the dot
// product is then near -1.
bool samePlane(const Plane& a, const Plane& b) {
    return glm::dot(a.normal, b.normal) > 1 - 1e-9 && std::fabs(a.offset - b.offset) < 1e-7;
}

}  // namespace

std::vector<Vec3> orderConvexLoop(std::vector<Vec3> points, const Vec3& normal) {
    if (points.size() < 3) return points;
    // A 2D convex hull in the plane (monotone chain): points inside the polygon, which coplanar
    // hull triangles can bring along, drop out.
    Vec3 u = anyPerpendicular(normal);
    // u, v and normal form a right-handed frame, so counter-clockwise in (x, y) is also
    // counter-clockwise about normal.
    Vec3 v = glm::cross(normal, u);
    struct Projected {
        double x, y;
        Vec3 p;
    };
    std::vector<Projected> pts;
    pts.reserve(points.size());
    for (const auto& p : points) pts.push_back({glm::dot(p, u), glm::dot(p, v), p});
    std::sort(pts.begin(), pts.end(), [](const Projected& a, const Projected& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Twice the signed area of o, a, b: positive for a left turn. Popping on values up to 1e-14
    // also discards repeated and collinear points.
    auto turn = [](const Projected& o, const Projected& a, const Projected& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower chain writes at most n entries and the upper at most n - 1 more, so 2n is enough.
    std::vector<Projected> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], pts[i]) <= 1e-14) --k;
        hull[k++] = pts[i];
    }
    // The walk back starts at the second-last point, since the last one already ends the lower
    // chain. The bound `lower` stops the popping from eating into that chain.
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], pts[i]) <= 1e-14) --k;
        hull[k++] = pts[i];
    }
    std::vector<Vec3> out;
    // The upper chain ends on the starting point again, so the last entry is left out.
    for (size_t i = 0; i + 1 < k; ++i) out.push_back(hull[i].p);
    return withoutRepeats(std::move(out));
}

// Half the summed cross products of a fan from the first corner. A unit square about +z gives two
// products of (0,0,1), hence 1; a clockwise loop gives a negative area, and fewer than three
// points give 0.
double polygonArea(const std::vector<Vec3>& loop, const Vec3& normal) {
    Vec3 sum(0);
    for (size_t i = 1; i + 1 < loop.size(); ++i) sum += glm::cross(loop[i] - loop[0], loop[i + 1] - loop[0]);
    return 0.5 * glm::dot(sum, normal);
}

std::vector<Vec3> clipPolygon(const std::vector<Vec3>& loop, const Plane& plane) {
    std::vector<Vec3> out;
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3& a = loop[i];
        const Vec3& b = loop[(i + 1) % n];
        double sa = plane.signedDistance(a), sb = plane.signedDistance(b);
        if (sa <= kPlaneEpsilon) out.push_back(a);
        // A crossing point is added only when both ends are clearly on opposite sides. An end
        // lying on the plane was kept above and must not appear twice, and sa - sb stays well away
        // from zero.
        if ((sa < -kPlaneEpsilon && sb > kPlaneEpsilon) || (sa > kPlaneEpsilon && sb < -kPlaneEpsilon)) {
            // With sa = -1 and sb = 3, t is -1 / -4 = 0.25, a quarter of the way from a to b.
            double t = sa / (sa - sb);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

ConvexPolyhedron ConvexPolyhedron::box(const Vec3& lo, const Vec3& hi) {
    ConvexPolyhedron p;
    // Bits 0, 1 and 2 of the corner number choose hi over lo for x, y and z, so corner 5 is (hi.x,
    // lo.y, hi.z).
    auto corner = [&](int i) { return Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    struct Side { Vec3 n; double d; int c[4]; };
    const Side sides[6] = {
        {{-1, 0, 0}, -lo.x, {0, 4, 6, 2}}, {{1, 0, 0}, hi.x, {1, 3, 7, 5}},
        {{0, -1, 0}, -lo.y, {0, 1, 5, 4}}, {{0, 1, 0}, hi.y, {2, 6, 7, 3}},
        {{0, 0, -1}, -lo.z, {0, 2, 3, 1}}, {{0, 0, 1}, hi.z, {4, 5, 7, 6}},
    };
    for (const auto& s : sides) {
        Face f;
        f.plane = {s.n, s.d};
        for (int c : s.c) f.loop.push_back(corner(c));
        f.loop = orderConvexLoop(f.loop, s.n);
        p.faces_.push_back(std::move(f));
    }
    return p;
}

ConvexPolyhedron ConvexPolyhedron::hull(const std::vector<Vec3>& points) {
    ConvexPolyhedron result;
    result.faces_ = convexHullFaces(points);
    if (result.faces_.size() < 4) result.faces_.clear();
    return result;
}

ConvexPolyhedron ConvexPolyhedron::clipped(const Plane& plane, FaceKind capKind) const {
    ConvexPolyhedron copy = *this;
    copy.clip(plane, capKind);
    return copy;
}

// A first pass only classifies corners, so a plane that misses the solid leaves it untouched and
// one that leaves nothing inside empties it. An empty solid has no corners and returns false from
// the first of these exits.
bool ConvexPolyhedron::clip(const Plane& plane, FaceKind capKind) {
    bool anyOutside = false, anyInside = false;
    for (const auto& f : faces_)
        for (const auto& p : f.loop) {
            double s = plane.signedDistance(p);
            if (s > kPlaneEpsilon) anyOutside = true;
            if (s < -kPlaneEpsilon) anyInside = true;
        }
    if (!anyOutside) return !empty();
    if (!anyInside) {
        faces_.clear();
        return false;
    }

    std::vector<Face> kept;
    kept.reserve(faces_.size() + 1);
    // Corners already on the plane and points made by cutting both land here, often several times
    // over; orderConvexLoop removes the repeats.
    std::vector<Vec3> capPoints;
    bool planeAlreadyFace = false;
    for (auto& f : faces_) {
        bool cut = false;
        for (const auto& p : f.loop) {
            double s = plane.signedDistance(p);
            if (s > kPlaneEpsilon) cut = true;
            if (std::fabs(s) <= kPlaneEpsilon) capPoints.push_back(p);
        }
        if (cut) {
            std::vector<Vec3> loop = clipPolygon(f.loop, plane);
            for (const auto& p : loop)
                if (std::fabs(plane.signedDistance(p)) <= kPlaneEpsilon) capPoints.push_back(p);
            f.loop = withoutRepeats(std::move(loop));
            // A face worn down to a sliver is dropped, but its points on the plane have already
            // been collected for the cap.
            if (f.loop.size() < 3 || polygonArea(f.loop, f.plane.normal) < 1e-14) continue;
        }
        if (samePlane(f.plane, plane)) planeAlreadyFace = true;
        kept.push_back(std::move(f));
    }
    // If a kept face already lies in this plane, a cap would cover the same place twice.
    if (!planeAlreadyFace) {
        std::vector<Vec3> cap = orderConvexLoop(capPoints, plane.normal);
        if (cap.size() >= 3 && polygonArea(cap, plane.normal) > 1e-14) kept.push_back({plane, std::move(cap), capKind});
    }
    faces_ = std::move(kept);
    if (faces_.size() < 4) faces_.clear();
    return !empty();
}

// Only this solid's face planes are tried, so false does not prove an overlap; asking the other
// way round may still find a separating plane. Solids that merely touch count as separated.
bool ConvexPolyhedron::separatedFrom(const ConvexPolyhedron& other) const {
    for (const auto& f : faces_) {
        bool allOutside = true;
        for (const auto& g : other.faces_) {
            for (const auto& p : g.loop)
                if (f.plane.signedDistance(p) < -kPlaneEpsilon) {
                    allOutside = false;
                    break;
                }
            if (!allOutside) break;
        }
        if (allOutside) return true;
    }
    return false;
}

// Sums signed tetrahedra from the origin to each fan triangle. For the unit cube from 0 to 1, the
// three faces through the origin give 0 and the others 2 each, so 6 / 6 = 1.
double ConvexPolyhedron::volume() const {
    double v = 0;
    for (const auto& f : faces_)
        for (size_t i = 1; i + 1 < f.loop.size(); ++i)
            v += glm::dot(f.loop[0], glm::cross(f.loop[i], f.loop[i + 1]));
    return v / 6.0;
}

Vec3 ConvexPolyhedron::centroid() const {
    // Tetrahedra from an inner reference point keep the sum well conditioned.
    Vec3 ref(0);
    size_t count = 0;
    for (const auto& f : faces_)
        for (const auto& p : f.loop) {
            ref += p;
            ++count;
        }
    if (count == 0) return ref;
    ref /= double(count);
    Vec3 weighted(0);
    double total = 0;
    for (const auto& f : faces_)
        for (size_t i = 1; i + 1 < f.loop.size(); ++i) {
            const Vec3 &a = f.loop[0], &b = f.loop[i], &c = f.loop[i + 1];
            double v = glm::dot(a - ref, glm::cross(b - ref, c - ref));
            // A tetrahedron's centroid is the mean of its four corners. v is six times its volume,
            // but the factor cancels in the final division by total.
            weighted += (ref + a + b + c) * (v / 4.0);
            total += v;
        }
    return total > 0 ? weighted / total : ref;
}

double ConvexPolyhedron::surfaceArea() const {
    double a = 0;
    for (const auto& f : faces_) a += polygonArea(f.loop, f.plane.normal);
    return a;
}

// A corner turns up in the loop of every face that meets there, so it is compared with those
// already listed; the cost grows with the square of the corner count.
std::vector<Vec3> ConvexPolyhedron::vertices() const {
    std::vector<Vec3> out;
    for (const auto& f : faces_)
        for (const auto& p : f.loop) {
            bool known = false;
            for (const auto& q : out)
                if (glm::distance(p, q) < 1e-8) {
                    known = true;
                    break;
                }
            if (!known) out.push_back(p);
        }
    return out;
}

// An empty solid leaves lo at 1e300 and hi at -1e300, an inverted box that has no effect when
// merged with ordinary bounds by min and max.
void ConvexPolyhedron::bounds(Vec3& lo, Vec3& hi) const {
    lo = Vec3(1e300);
    hi = Vec3(-1e300);
    for (const auto& f : faces_)
        for (const auto& p : f.loop) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
}

bool ConvexPolyhedron::contains(const Vec3& p, double tolerance) const {
    for (const auto& f : faces_)
        if (f.plane.signedDistance(p) > tolerance) return false;
    return !faces_.empty();
}

void ConvexPolyhedron::translate(const Vec3& by) {
    for (auto& f : faces_) {
        // Since dot(n, p + by) = dot(n, p) + dot(n, by), the plane x = 2 moved by (3, 5, 0)
        // becomes x = 5.
        f.plane.offset += glm::dot(f.plane.normal, by);
        for (auto& p : f.loop) p += by;
    }
}

}  // namespace content
