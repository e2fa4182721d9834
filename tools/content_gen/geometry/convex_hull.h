#pragma once
// Incremental 3D convex hull of a point cloud, returned as its distinct face planes.

#include "tools/content_gen/geometry/convex_polyhedron.h"

#include <vector>

namespace content {

// Outward face planes of the hull; fewer than four when the points are flat or too few.
std::vector<Plane> convexHullPlanes(const std::vector<Vec3>& points);

}  // namespace content
