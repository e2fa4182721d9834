#pragma once
// A convex piece of a composite model, with its colours and smooth-normal field, and the
// list of pieces that makes one model.

#include "tools/content_gen/geometry/primitives.h"

#include "engine/core/math.h"

#include <string>
#include <vector>

namespace content {

struct Part {
    ConvexPolyhedron solid;
    NormalField normal;     // empty: flat shading
    int color = 0;          // index into the model's palette
    int innerColor = 0;     // colour of broken-open faces
    int pieces = 0;         // fixed shard count for this piece; 0 lets the fracture decide
    // Optional colours by the axis a surface face points along: +x, -x, +y, -y, +z, -z (-1: `color`).
    int sideColors[6] = {-1, -1, -1, -1, -1, -1};
    std::string label;      // recipe entry it came from, for messages
};

// A part from a piece already in model space.
Part partFromPiece(const ShapePiece& piece, int color, int innerColor, std::string label);

struct NamedColor {
    std::string name;
    engine::Color color;
};

struct PartModel {
    std::vector<NamedColor> palette;
    std::vector<Part> parts;

    void bounds(Vec3& min, Vec3& max) const;
    double volume() const;
    // Moves everything by `offset` (normal fields follow).
    void translate(const Vec3& offset);
    // Faces lying inside or against another part are never seen from outside: mark them Cut so
    // the intact model leaves them out and broken pieces show them in the inside colour.
    void markHiddenFaces();
};

}  // namespace content
