#pragma once
// Procedural solids as convex pieces. Every primitive is given in its own frame (Y up, centred
// on the origin unless noted); shapes that are not convex (tori, lathes with a waist, hollow
// shells, concave outlines) come back as several convex pieces that share their faces.

#include "tools/content_gen/geometry/convex_polyhedron.h"

#include <glm/vec2.hpp>

#include <functional>
#include <vector>

namespace content {

using Vec2 = glm::dvec2;

// Smooth surface normal at a point on or near the surface, given the normal of the flat face that
// the point belongs to (to pick a side at creases); a zero vector means "use the face's".
using NormalField = std::function<Vec3(const Vec3& point, const Vec3& faceNormal)>;

struct ShapePiece {
    std::vector<Vec3> points;  // the piece is the convex hull of these
    NormalField normal;        // empty for flat-shaded pieces
};

std::vector<ShapePiece> boxShape(const Vec3& size);
std::vector<ShapePiece> roundedBoxShape(const Vec3& size, double radius, int arcSteps);
// Frustum along Y from -height/2 to +height/2; a zero radius makes a cone.
std::vector<ShapePiece> cylinderShape(double radiusBottom, double radiusTop, double height, int segments);
std::vector<ShapePiece> sphereShape(double radius, int segments, int rings);
// Capsule along Y; `height` is the whole length including the end caps.
std::vector<ShapePiece> capsuleShape(double radius, double height, int segments, int rings);
// Ring about Y in the XZ plane, cut into `segments` pieces over `arcDegrees` from `startDegrees`
// (measured from +X towards +Z).
std::vector<ShapePiece> torusShape(double majorRadius, double minorRadius, int segments, int sides,
                                   double arcDegrees, double startDegrees);

struct LatheOptions {
    int segments = 24;
    double wallThickness = 0;  // 0: solid; otherwise an open shell of this thickness
    int sectors = 8;           // pieces around a shell
    double floorThickness = 0; // closed bottom of a shell
};
// Solid of revolution about Y of a profile of (radius, y) points with rising y.
std::vector<ShapePiece> latheShape(const std::vector<Vec2>& profile, const LatheOptions& options);
// A polygon in the XY plane (any simple outline), extruded along Z over `depth`, centred.
std::vector<ShapePiece> extrusionShape(const std::vector<Vec2>& outline, double depth);

// Splits a simple polygon into convex polygons (ear clipping, then merging across diagonals).
std::vector<std::vector<Vec2>> convexDecomposition(std::vector<Vec2> outline);

}  // namespace content
