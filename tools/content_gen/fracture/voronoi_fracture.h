#pragma once
// Cuts the parts of a model into convex shards: every part is split into the Voronoi cells of
// seed points scattered inside it, so each shard is the intersection of a convex part with a
// convex cell.

#include "tools/content_gen/geometry/part.h"

#include <cstdint>
#include <vector>

namespace content {

struct Shard {
    ConvexPolyhedron solid;
    int part = 0;
};

// How many cells each part gets so that the total is close to `target` (at least one each;
// parts with a fixed count keep it; the rest shared by volume).
std::vector<int> allocateShardCounts(const std::vector<Part>& parts, int target);

// Cells of `count` well-spread seeds inside `solid`.
std::vector<ConvexPolyhedron> voronoiCells(const ConvexPolyhedron& solid, int count, uint64_t seed);

std::vector<Shard> fractureModel(const PartModel& model, int target, uint64_t seed);

}  // namespace content
