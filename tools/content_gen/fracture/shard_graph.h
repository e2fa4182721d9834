#pragma once
// Which shards touch: two convex shards are neighbours when they share part of a face (a
// coplanar contact of positive area) or overlap in volume (parts modelled into each other).

#include "tools/content_gen/geometry/convex_polyhedron.h"

#include <vector>

namespace content {

// Area of the overlap of two faces lying in one plane with opposite normals (0 otherwise).
double sharedFaceArea(const Face& a, const Face& b);
// Volume common to two convex solids.
double overlapVolume(const ConvexPolyhedron& a, const ConvexPolyhedron& b);

// Sorted, symmetric neighbour lists. `scale` is the model's size, for the area and volume cut-offs.
std::vector<std::vector<int>> shardNeighbours(const std::vector<const ConvexPolyhedron*>& shards, double scale);

// Groups of shards that reach each other through the lists; one group when connected.
std::vector<std::vector<int>> connectedGroups(const std::vector<std::vector<int>>& neighbours);

}  // namespace content
