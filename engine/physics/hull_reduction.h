#pragma once
// Internal: convex hulls with a bounded number of corners.

#include <LinearMath/btVector3.h>

#include <vector>

namespace engine::detail {

// The corners of the convex hull of `points`. With more than `maxPoints` corners (and
// `maxPoints` >= 4), a subset is kept: the corners that add most to the volume, chosen one at a
// time as the one farthest outside the hull of those kept so far; that smaller hull is then
// scaled about its centre to the volume of the full one. `maxPoints` <= 0 keeps every corner.
std::vector<btVector3> boundedHull(const std::vector<btVector3>& points, int maxPoints);

// Volume of the convex hull of `points` (0 when flat or empty).
float hullVolume(const std::vector<btVector3>& points);

}  // namespace engine::detail
