#pragma once
// Incremental 3D convex hull of a point cloud.

#include "tools/content_gen/geometry/convex_polyhedron.h"

#include <vector>

namespace content {

// Faces of the hull (coplanar triangles merged into polygons); empty when the points are flat or
// too few.
std::vector<Face> convexHullFaces(const std::vector<Vec3>& points);

}  // namespace content
