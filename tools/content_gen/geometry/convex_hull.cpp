/*
 * Grows a closed triangle mesh around a point cloud one point at a time, then merges coplanar
 * triangles into polygon faces. The builder has to be started first, which finds a tetrahedron or
 * reports failure for flat input; the remaining points follow, and the faces are read last. A map
 * of directed edges links neighbouring triangles, so a new point can find the rim of the region it
 * sees and replace that region with a fan. Dead triangles stay in the list because the map refers
 * to triangles by index.
 */
#include "tools/content_gen/geometry/convex_hull.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace content {

namespace {

// Corners are indices into points_, wound counter-clockwise seen from outside. The normal is
// either unit length or zero, which is why its length is tested against 0.5 elsewhere.
struct Triangle {
    int a, b, c;
    Vec3 normal;
    double offset;
    bool alive = true;
};

class HullBuilder {
public:
    HullBuilder(const std::vector<Vec3>& points, double epsilon) : points_(points), epsilon_(epsilon) {}

    bool start() {
        const size_t count = points_.size();
        if (count < 4) return false;
        size_t i0 = 0;
        for (size_t i = 1; i < count; ++i)
            if (points_[i].x < points_[i0].x) i0 = i;
        size_t i1 = farthest([&](const Vec3& p) { return glm::distance(p, points_[i0]); });
        Vec3 axis = points_[i1] - points_[i0];
        if (glm::length(axis) <= epsilon_) return false;
        axis = glm::normalize(axis);
        size_t i2 = farthest([&](const Vec3& p) {
            Vec3 d = p - points_[i0];
            return glm::length(d - axis * glm::dot(d, axis));
        });
        Vec3 up = glm::cross(points_[i1] - points_[i0], points_[i2] - points_[i0]);
        // The cross product's length is base times height, an area, hence the squared tolerance.
        if (glm::length(up) <= epsilon_ * epsilon_) return false;
        up = glm::normalize(up);
        size_t i3 = farthest([&](const Vec3& p) { return std::fabs(glm::dot(p - points_[i0], up)); });
        if (std::fabs(glm::dot(points_[i3] - points_[i0], up)) <= epsilon_) return false;

        int ids[4] = {int(i0), int(i1), int(i2), int(i3)};
        // The mean of four corners that span a volume lies strictly inside it. A face normal with
        // a positive dot product towards this point therefore points inward, and swapping b and c
        // turns the face round.
        Vec3 inside = (points_[i0] + points_[i1] + points_[i2] + points_[i3]) * 0.25;
        const int faces[4][3] = {{0, 1, 2}, {0, 3, 1}, {1, 3, 2}, {2, 3, 0}};
        for (const auto& f : faces) {
            int a = ids[f[0]], b = ids[f[1]], c = ids[f[2]];
            Vec3 normal = glm::cross(points_[b] - points_[a], points_[c] - points_[a]);
            if (glm::dot(normal, inside - points_[a]) > 0) std::swap(b, c);
            addTriangle(a, b, c);
        }
        used_ = {ids[0], ids[1], ids[2], ids[3]};
        return true;
    }

    void addAll() {
        for (int i = 0; i < int(points_.size()); ++i) {
            bool seed = false;
            for (int u : used_) seed = seed || u == i;
            if (!seed) addPoint(i);
        }
    }

    std::vector<Face> faces() const {
        std::vector<Face> out;
        std::vector<std::vector<int>> corners;
        for (const auto& t : triangles_) {
            if (!t.alive || glm::length(t.normal) < 0.5) continue;
            size_t group = out.size();
            // A triangle is compared with the plane of the group's first triangle, not with its
            // latest member, so small angle differences cannot add up along a chain of triangles.
            for (size_t g = 0; g < out.size(); ++g)
                if (glm::dot(out[g].plane.normal, t.normal) > 1 - 1e-10 && std::fabs(out[g].plane.offset - t.offset) < epsilon_) {
                    group = g;
                    break;
                }
            if (group == out.size()) {
                out.push_back({{t.normal, t.offset}, {}, FaceKind::Surface});
                corners.emplace_back();
            }
            for (int v : {t.a, t.b, t.c})
                if (std::find(corners[group].begin(), corners[group].end(), v) == corners[group].end())
                    corners[group].push_back(v);
        }
        for (size_t g = 0; g < out.size(); ++g) {
            std::vector<Vec3> pts;
            for (int v : corners[g]) pts.push_back(points_[size_t(v)]);
            out[g].loop = orderConvexLoop(std::move(pts), out[g].plane.normal);
        }
        return out;
    }

private:
    template <class F>
    size_t farthest(F measure) const {
        size_t best = 0;
        // The measures are distances and so not negative; starting at -1 lets point 0 win at
        // first, and on a tie the lower index stays.
        double bestValue = -1;
        for (size_t i = 0; i < points_.size(); ++i) {
            double v = measure(points_[i]);
            if (v > bestValue) {
                bestValue = v;
                best = i;
            }
        }
        return best;
    }

    // The neighbour across the edge from a to b is the triangle that registered b to a. This
    // lookup works only while neighbouring triangles are wound the same way round.
    void addTriangle(int a, int b, int c) {
        Vec3 n = glm::cross(points_[b] - points_[a], points_[c] - points_[a]);
        double len = glm::length(n);
        // Degenerate slivers keep the topology but give no plane.
        Vec3 unit = len > 1e-18 ? n / len : Vec3(0);
        triangles_.push_back({a, b, c, unit, glm::dot(unit, points_[a])});
        int id = int(triangles_.size()) - 1;
        edges_[{a, b}] = id;
        edges_[{b, c}] = id;
        edges_[{c, a}] = id;
    }

    void removeTriangle(int id) {
        Triangle& t = triangles_[size_t(id)];
        t.alive = false;
        for (auto e : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}}) {
            auto it = edges_.find(e);
            // The id check leaves the entry alone if another triangle has taken over the same
            // directed edge.
            if (it != edges_.end() && it->second == id) edges_.erase(it);
        }
    }

    bool visible(const Triangle& t, const Vec3& p) const {
        if (glm::length(t.normal) < 0.5) {
            // A sliver is visible when its neighbours' planes would be; treat it by its winding.
            Vec3 n = glm::cross(points_[size_t(t.b)] - points_[size_t(t.a)], points_[size_t(t.c)] - points_[size_t(t.a)]);
            return glm::dot(n, p - points_[size_t(t.a)]) > 0;
        }
        // A point on the plane or within epsilon_ of it does not count as visible, so one lying
        // inside an existing flat face adds nothing.
        return glm::dot(t.normal, p) - t.offset > epsilon_;
    }

    void addPoint(int index) {
        const Vec3& p = points_[size_t(index)];
        std::vector<int> seen;
        for (int i = 0; i < int(triangles_.size()); ++i)
            if (triangles_[size_t(i)].alive && visible(triangles_[size_t(i)], p)) seen.push_back(i);
        if (seen.empty()) return;
        std::vector<char> isSeen(triangles_.size(), 0);
        for (int i : seen) isSeen[size_t(i)] = 1;
        std::vector<std::pair<int, int>> horizon;
        // An edge belongs to the horizon when the triangle across it is not seen. The horizon must
        // be complete before triangles_ and edges_ change: removal erases the twins looked up
        // here, and adding can reallocate the storage that t refers to.
        for (int i : seen) {
            const Triangle& t = triangles_[size_t(i)];
            for (auto e : {std::pair{t.a, t.b}, std::pair{t.b, t.c}, std::pair{t.c, t.a}}) {
                auto twin = edges_.find({e.second, e.first});
                if (twin == edges_.end() || !isSeen[size_t(twin->second)]) horizon.push_back(e);
            }
        }
        for (int i : seen) removeTriangle(i);
        // Keeping the edge's direction gives the new triangle the winding of the one it replaces.
        for (const auto& e : horizon) addTriangle(e.first, e.second, index);
    }

    // Held by reference, so the caller's vector must outlive the builder.
    const std::vector<Vec3>& points_;
    double epsilon_;
    std::vector<Triangle> triangles_;
    std::map<std::pair<int, int>, int> edges_;
    std::vector<int> used_;
};

}  // namespace

std::vector<Face> convexHullFaces(const std::vector<Vec3>& points) {
    if (points.size() < 4) return {};
    Vec3 lo(1e300), hi(-1e300);
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    double size = glm::length(hi - lo);
    // The tolerance scales with the cloud: a unit cube has a diagonal of about 1.73 and gets about
    // 1.73e-10. The floor of 1e-6 keeps it above zero when the points coincide.
    HullBuilder builder(points, std::max(size, 1e-6) * 1e-10);
    if (!builder.start()) return {};
    builder.addAll();
    return builder.faces();
}

}  // namespace content
