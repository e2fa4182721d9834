#pragma once
// Reads the "colors" and "parts" members of a recipe into convex parts.
//
// "colors": {"name": "#rrggbb", ...}
// "parts": [{"shape": "box" | "roundedBox" | "cylinder" | "cone" | "sphere" | "capsule" | "torus"
//            | "lathe" | "extrusion" | "hull" (of "points"), shape values (see readShape), "color": "name",
//            "inner": "name" (broken-inside colour; default a lighter shade), "pieces": n,
//            "faceColors": {"+x": "name", ...} (colour of faces by the axis they point along),
//            "position": [x,y,z] or "positions": [[x,y,z], ...], "rotation": [ex,ey,ez] (degrees,
//            applied Z, X, Y), "scale": [x,y,z], "clip": [{"normal": [x,y,z], "offset": d}]
//            (local planes; the part keeps normal.p <= offset)}]
// Errors throw std::runtime_error naming `label` and the JSON path.

#include "tools/content_gen/geometry/part.h"

#include <nlohmann/json.hpp>

#include <string>

namespace content {

PartModel readPartModel(const nlohmann::json& recipe, const std::string& label);
// Just the "colors" member: {"name": "#rrggbb", ...}.
std::vector<NamedColor> readPalette(const nlohmann::json& colors, const std::string& label);

}  // namespace content
