/*
 * Splits the parts of a model into convex shards. The target count is first divided among the
 * parts, then each part is cut into the Voronoi cells of random points inside it. A cell starts as
 * a copy of the whole part and is clipped by the plane halfway to each other point. The random
 * draws come from streams seeded by the caller's number.
 */
#include "tools/content_gen/fracture/voronoi_fracture.h"

#include "tools/content_gen/random_stream.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace content {

// With target 10, one part fixed at 3 and two free parts of volume 3 and 1, the minimum uses 5 and
// leaves 5 spare. The quotas 3.75 and 1.25 give 3 and 1, and the last piece goes to the larger
// remainder: counts 3, 5, 2.
std::vector<int> allocateShardCounts(const std::vector<Part>& parts, int target) {
    std::vector<int> counts(parts.size(), 1);
    int used = 0;
    double freeVolume = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        counts[i] = parts[i].pieces > 0 ? parts[i].pieces : 1;
        used += counts[i];
        if (parts[i].pieces == 0) freeVolume += parts[i].solid.volume();
    }
    // When the fixed counts and the minimum of one already reach the target, the total may exceed
    // it.
    int spare = target - used;
    if (spare <= 0 || freeVolume <= 0) return counts;

    // Largest remainders, so the total hits the target exactly.
    std::vector<std::pair<double, size_t>> remainders;
    int given = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].pieces > 0) continue;
        double quota = spare * parts[i].solid.volume() / freeVolume;
        int whole = int(std::floor(quota));
        counts[i] += whole;
        given += whole;
        remainders.emplace_back(quota - whole, i);
    }
    // Stable, so parts with equal remainders keep their order and the extra pieces always go to
    // the same ones.
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t k = 0; k < remainders.size() && given < spare; ++k, ++given) ++counts[remainders[k].second];
    return counts;
}

namespace {

// Rejection sampling in the bounding box. A solid that fills little of its box may miss 4000
// times, and then its centroid serves as the point.
Vec3 randomPointInside(const ConvexPolyhedron& solid, const Vec3& lo, const Vec3& hi, RandomStream& random) {
    for (int attempt = 0; attempt < 4000; ++attempt) {
        // One draw per statement: the order of draws among a call's arguments is the compiler's.
        const double z = random.range(lo.z, hi.z);
        const double y = random.range(lo.y, hi.y);
        const double x = random.range(lo.x, hi.x);
        Vec3 p(x, y, z);
        if (solid.contains(p, -1e-6)) return p;
    }
    return solid.centroid();
}

// Seeds spread by best-candidate sampling: each new seed is the candidate farthest from the others.
std::vector<Vec3> spreadSeeds(const ConvexPolyhedron& solid, int count, RandomStream& random) {
    Vec3 lo, hi;
    solid.bounds(lo, hi);
    std::vector<Vec3> seeds;
    for (int s = 0; s < count; ++s) {
        Vec3 best{};
        // Below any distance, so the first candidate is always accepted. For the first seed
        // nothing is placed yet and all candidates tie at 1e300, so that one stays.
        double bestDistance = -1;
        for (int c = 0; c < 16; ++c) {
            Vec3 p = randomPointInside(solid, lo, hi, random);
            double nearest = 1e300;
            for (const auto& q : seeds) nearest = std::min(nearest, glm::distance(p, q));
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = p;
            }
        }
        seeds.push_back(best);
    }
    return seeds;
}

}  // namespace

std::vector<ConvexPolyhedron> voronoiCells(const ConvexPolyhedron& solid, int count, uint64_t seed) {
    if (count <= 1) return {solid};
    RandomStream random(seed);
    std::vector<Vec3> seeds = spreadSeeds(solid, count, random);
    std::vector<ConvexPolyhedron> cells;
    for (size_t i = 0; i < seeds.size(); ++i) {
        ConvexPolyhedron cell = solid;
        for (size_t j = 0; j < seeds.size() && !cell.empty(); ++j) {
            if (j == i) continue;
            Vec3 n = seeds[j] - seeds[i];
            double len = glm::length(n);
            if (len < 1e-9) continue;
            n /= len;
            Vec3 mid = (seeds[i] + seeds[j]) * 0.5;
            // Keeps the side nearer to seed i. For seeds at x = 0 and x = 4 the normal is +x and
            // the offset 2, leaving x <= 2. The new face is marked as broken inside.
            cell.clip({n, glm::dot(n, mid)}, FaceKind::Cut);
        }
        // Cells clipped away entirely are dropped, so the result can hold fewer than the requested
        // count.
        if (!cell.empty()) cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<Shard> fractureModel(const PartModel& model, int target, uint64_t seed) {
    std::vector<int> counts = allocateShardCounts(model.parts, target);
    std::vector<Shard> shards;
    // Each part gets its own seed, so two parts of the same shape are not cut from the same one.
    // Shards come out grouped by part, and the stored index leads back to it.
    for (size_t i = 0; i < model.parts.size(); ++i)
        for (auto& cell : voronoiCells(model.parts[i].solid, counts[i], seed + 7919 * (i + 1)))
            shards.push_back({std::move(cell), int(i)});
    return shards;
}

}  // namespace content
