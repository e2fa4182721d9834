/*
 * Finds which convex shards touch and which hang together. shardNeighbours rejects pairs by
 * bounding box, then looks for a shared piece of face and, failing that, for common volume. Its
 * lists feed connectedGroups, which gathers the shards that reach each other.
 */
#include "tools/content_gen/fracture/shard_graph.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace content {

double sharedFaceArea(const Face& a, const Face& b) {
    if (glm::dot(a.plane.normal, b.plane.normal) > -1 + 1e-7) return 0;
    // With opposite normals the same plane has opposite offsets: at x = 2 one face has normal +x
    // and offset 2, the other -x and -2, which sum to 0.
    if (std::fabs(a.plane.offset + b.plane.offset) > 1e-6) return 0;
    Vec3 centre(0);
    for (const auto& p : b.loop) centre += p;
    centre /= double(b.loop.size());
    std::vector<Vec3> piece = a.loop;
    for (size_t i = 0; i < b.loop.size() && piece.size() >= 3; ++i) {
        const Vec3& e0 = b.loop[i];
        const Vec3& e1 = b.loop[(i + 1) % b.loop.size()];
        Vec3 m = glm::cross(e1 - e0, a.plane.normal);
        double len = glm::length(m);
        if (len < 1e-12) continue;
        m /= len;
        // Cuts a's outline along each edge of b. Turning m away from b's centre makes it point
        // outwards whichever way b's loop winds.
        if (glm::dot(m, centre - e0) > 0) m = -m;
        piece = clipPolygon(piece, {m, glm::dot(m, e0)});
    }
    if (piece.size() < 3) return 0;
    return std::fabs(polygonArea(piece, a.plane.normal));
}

double overlapVolume(const ConvexPolyhedron& a, const ConvexPolyhedron& b) {
    if (a.separatedFrom(b) || b.separatedFrom(a)) return 0;
    // Clipping works in place, so a copy of `a` is cut by the planes of b's faces; what remains is
    // the common solid. Once nothing is left the volume is 0.
    ConvexPolyhedron common = a;
    for (const auto& f : b.faces())
        if (!common.clip(f.plane, FaceKind::Cut)) return 0;
    return common.volume();
}

namespace {

bool boxesTouch(const Vec3& aLo, const Vec3& aHi, const Vec3& bLo, const Vec3& bHi, double tolerance) {
    return aLo.x <= bHi.x + tolerance && bLo.x <= aHi.x + tolerance && aLo.y <= bHi.y + tolerance &&
           bLo.y <= aHi.y + tolerance && aLo.z <= bHi.z + tolerance && bLo.z <= aHi.z + tolerance;
}

bool touching(const ConvexPolyhedron& a, const ConvexPolyhedron& b, double scale) {
    // The cut-offs grow with the square and cube of the size, so the same model at another scale
    // gets the same verdict: at scale 2 they are 4e-6 and 8e-8. Contact along an edge or at a
    // corner has no area and does not count.
    const double minArea = 1e-6 * scale * scale;
    const double minVolume = 1e-8 * scale * scale * scale;
    for (const auto& fa : a.faces())
        for (const auto& fb : b.faces())
            if (sharedFaceArea(fa, fb) > minArea) return true;
    return overlapVolume(a, b) > minVolume;
}

}  // namespace

std::vector<std::vector<int>> shardNeighbours(const std::vector<const ConvexPolyhedron*>& shards, double scale) {
    const size_t n = shards.size();
    std::vector<Vec3> lo(n), hi(n);
    for (size_t i = 0; i < n; ++i) shards[i]->bounds(lo[i], hi[i]);
    std::vector<std::vector<int>> neighbours(n);
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (!boxesTouch(lo[i], hi[i], lo[j], hi[j], 1e-6)) continue;
            if (!touching(*shards[i], *shards[j], scale)) continue;
            neighbours[i].push_back(int(j));
            neighbours[j].push_back(int(i));
        }
    // Built in index order, so every list is already sorted.
    return neighbours;
}

std::vector<std::vector<int>> connectedGroups(const std::vector<std::vector<int>>& neighbours) {
    std::vector<int> group(neighbours.size(), -1);
    std::vector<std::vector<int>> groups;
    for (size_t start = 0; start < neighbours.size(); ++start) {
        if (group[start] >= 0) continue;
        std::vector<int> members{int(start)};
        group[start] = int(groups.size());
        // `members` is both the result and the queue of a breadth-first walk. It grows during the
        // loop, so it is walked by index, as push_back may invalidate iterators. Shards are marked
        // when queued, so none enters twice. Lists {1}, {0}, {} give the groups {0, 1} and {2}.
        for (size_t k = 0; k < members.size(); ++k)
            for (int next : neighbours[size_t(members[k])])
                if (group[size_t(next)] < 0) {
                    group[size_t(next)] = int(groups.size());
                    members.push_back(next);
                }
        groups.push_back(std::move(members));
    }
    return groups;
}

}  // namespace content
