/*
 * Reads a JSON recipe into a palette and a list of convex parts. Colours come first because parts
 * refer to them by index; then each entry's shape is turned into local pieces, which are clipped,
 * scaled, rotated and placed once per position. Invalid input throws std::runtime_error with the
 * path of the offending entry, so a model is returned only when the whole recipe could be read.
 */
#include "tools/content_gen/geometry/part_recipe.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

// Being noreturn lets callers use a value straight after its check, and lets readShape end on a
// call to this without a return.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw std::runtime_error(where + ": " + what); }

// A missing key gives the fallback, but a key of the wrong type is an error and is not replaced by
// it.
double number(const Json& j, const char* key, const std::string& where, double fallback) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(where + "." + key, "expected a number");
    return j[key].get<double>();
}

double requiredNumber(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) fail(where, std::string("missing \"") + key + "\"");
    return number(j, key, where, 0);
}

Vec3 vec3(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 3) fail(where, "expected [x, y, z]");
    for (const auto& v : j)
        if (!v.is_number()) fail(where, "expected numbers");
    return {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
}

Vec3 vec3(const Json& j, const char* key, const std::string& where, const Vec3& fallback) {
    return j.contains(key) ? vec3(j[key], where + "." + key) : fallback;
}

// A bad point is reported with its index, as in "profile[3]", so it can be found in a long list.
std::vector<Vec2> points2(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() < 2) fail(where, "expected a list of [a, b] points");
    std::vector<Vec2> out;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& p = j[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            fail(where + "[" + std::to_string(i) + "]", "expected [a, b]");
        out.push_back({p[0].get<double>(), p[1].get<double>()});
    }
    return out;
}

// The fallback passes through the same check and so has to be at least 1. 3.0 is accepted, while 0
// and 2.5 are refused.
int count(const Json& j, const char* key, const std::string& where, int fallback) {
    double v = number(j, key, where, fallback);
    if (v < 1 || v != std::floor(v)) fail(where + "." + key, "expected a positive whole number");
    return int(v);
}

// Returns pieces in the shape's own space; clipping, scale, rotation and position are applied
// later by readPartModel. One shape may yield several pieces, and each becomes a separate part.
std::vector<ShapePiece> readShape(const Json& j, const std::string& where) {
    if (!j.contains("shape") || !j["shape"].is_string()) fail(where, "missing \"shape\"");
    const std::string shape = j["shape"];
    if (shape == "box") return boxShape(vec3(j, "size", where, Vec3(1)));
    if (shape == "roundedBox")
        return roundedBoxShape(vec3(j, "size", where, Vec3(1)), requiredNumber(j, "radius", where), count(j, "steps", where, 3));
    if (shape == "cylinder" || shape == "cone") {
        double r = number(j, "radius", where, 0.5);
        // "radius" is the default for both ends: radius 2 with radiusTop 1 gives a taper from 2 to
        // 1. A cone's top is fixed at 0 whatever radiusTop says.
        double bottom = number(j, "radiusBottom", where, r);
        double top = shape == "cone" ? 0.0 : number(j, "radiusTop", where, r);
        return cylinderShape(bottom, top, requiredNumber(j, "height", where), count(j, "segments", where, 24));
    }
    if (shape == "sphere")
        return sphereShape(requiredNumber(j, "radius", where), count(j, "segments", where, 24), count(j, "rings", where, 12));
    if (shape == "capsule")
        return capsuleShape(requiredNumber(j, "radius", where), requiredNumber(j, "height", where),
                            count(j, "segments", where, 20), count(j, "rings", where, 10));
    if (shape == "torus")
        return torusShape(requiredNumber(j, "majorRadius", where), requiredNumber(j, "minorRadius", where),
                          count(j, "segments", where, 12), count(j, "sides", where, 10), number(j, "arc", where, 360),
                          number(j, "start", where, 0));
    if (shape == "lathe") {
        if (!j.contains("profile")) fail(where, "missing \"profile\"");
        LatheOptions options;
        options.segments = count(j, "segments", where, 24);
        options.wallThickness = number(j, "wall", where, 0);
        options.sectors = count(j, "sectors", where, 8);
        options.floorThickness = number(j, "floor", where, 0);
        // A runtime_error raised in here is thrown again with the entry's path in front, so the
        // message tells which part of the recipe caused it.
        try {
            return latheShape(points2(j["profile"], where + ".profile"), options);
        } catch (const std::runtime_error& e) {
            fail(where, e.what());
        }
    }
    if (shape == "extrusion") {
        if (!j.contains("outline")) fail(where, "missing \"outline\"");
        try {
            return extrusionShape(points2(j["outline"], where + ".outline"), requiredNumber(j, "depth", where));
        } catch (const std::runtime_error& e) {
            fail(where, e.what());
        }
    }
    if (shape == "hull") {
        // Only the number of points is checked here. Four or more flat points pass and are stopped
        // by the volume check in readPartModel.
        if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 4) fail(where, "a hull needs \"points\"");
        ShapePiece piece;
        for (size_t i = 0; i < j["points"].size(); ++i)
            piece.points.push_back(vec3(j["points"][i], where + ".points[" + std::to_string(i) + "]"));
        return {piece};
    }
    fail(where + ".shape", "unknown shape \"" + shape + "\"");
}

// Takes degrees. With column vectors the product turns about z first, then x, then y. For (0, 90,
// 0), +x goes to -z and +z goes to +x.
glm::dmat3 rotationMatrix(const Vec3& degrees) {
    const double k = std::numbers::pi / 180;
    double cx = std::cos(degrees.x * k), sx = std::sin(degrees.x * k);
    double cy = std::cos(degrees.y * k), sy = std::sin(degrees.y * k);
    double cz = std::cos(degrees.z * k), sz = std::sin(degrees.z * k);
    // Column-major: each glm::dmat3 constructor argument triple is one column.
    glm::dmat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
    glm::dmat3 ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
    glm::dmat3 rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
    return ry * rx * rz;
}

engine::Color parseColor(const Json& j, const std::string& where) {
    engine::Color c;
    if (!j.is_string() || !engine::Color::fromHex(j.get<std::string>().c_str(), c)) fail(where, "expected \"#rrggbb\"");
    return c;
}

// Works directly on the model's palette and only ever appends, so indices already stored in parts
// stay valid.
class PaletteBuilder {
public:
    explicit PaletteBuilder(std::vector<NamedColor>& palette) : palette_(palette) {}

    int find(const std::string& name) const {
        for (size_t i = 0; i < palette_.size(); ++i)
            if (palette_[i].name == name) return int(i);
        return -1;
    }

    // Returns the index of "<name>_inner", adding that colour, 0.3 of the way to white, if the
    // palette lacks it. A recipe can therefore set the inner colour by defining that name itself,
    // and parts sharing a colour share one entry.
    int innerOf(int color) {
        std::string name = palette_[size_t(color)].name + "_inner";
        int known = find(name);
        if (known >= 0) return known;
        // A copy is made before push_back, which may reallocate the palette and invalidate
        // references into it.
        engine::Color c = engine::Color::lerp(palette_[size_t(color)].color, engine::Color::white(), 0.3f);
        c.a = 1;
        palette_.push_back({name, c});
        return int(palette_.size()) - 1;
    }

private:
    std::vector<NamedColor>& palette_;
};

}  // namespace

std::vector<NamedColor> readPalette(const Json& colors, const std::string& label) {
    if (!colors.is_object()) fail(label, "missing \"colors\"");
    std::vector<NamedColor> palette;
    // nlohmann::json keeps object keys sorted by default, so palette indices follow the names'
    // sort order and not the order in the recipe. Adding a colour can shift the indices of others.
    for (const auto& [name, value] : colors.items()) palette.push_back({name, parseColor(value, label + ": colors." + name)});
    return palette;
}

PartModel readPartModel(const Json& recipe, const std::string& label) {
    PartModel model;
    // A missing "colors" is passed on as a null value, which readPalette rejects with its usual
    // message.
    model.palette = readPalette(recipe.contains("colors") ? recipe["colors"] : Json(), label);
    PaletteBuilder palette(model.palette);

    if (!recipe.contains("parts") || !recipe["parts"].is_array() || recipe["parts"].empty())
        fail(label, "missing \"parts\"");
    const Json& parts = recipe["parts"];
    for (size_t i = 0; i < parts.size(); ++i) {
        const Json& j = parts[i];
        const std::string where = label + ": parts[" + std::to_string(i) + "]";
        std::vector<ShapePiece> pieces = readShape(j, where);

        if (!j.contains("color") || !j["color"].is_string()) fail(where, "missing \"color\"");
        int color = palette.find(j["color"]);
        if (color < 0) fail(where + ".color", "unknown colour \"" + j["color"].get<std::string>() + "\"");
        // This runs before "inner" is read, so the derived colour enters the palette even if
        // another one is chosen, and "inner" may refer to it by name.
        int inner = palette.innerOf(color);
        if (j.contains("inner")) {
            // The type test comes first so that find is not given something other than a string.
            // The assignment inside the condition leaves the chosen index in inner.
            if (!j["inner"].is_string() || (inner = palette.find(j["inner"])) < 0) fail(where + ".inner", "unknown colour");
        }
        // count refuses 0, so absence is tested here; 0 then means that no shard count was fixed.
        int fixedPieces = j.contains("pieces") ? count(j, "pieces", where, 1) : 0;
        // Slots follow the order of kSideNames, which must match that of Part::sideColors. Sides
        // not listed stay at -1 and use the part's main colour.
        int sides[6] = {-1, -1, -1, -1, -1, -1};
        if (j.contains("faceColors")) {
            static const char* const kSideNames[6] = {"+x", "-x", "+y", "-y", "+z", "-z"};
            if (!j["faceColors"].is_object()) fail(where + ".faceColors", "expected {\"+x\": \"colour\", ...}");
            for (const auto& [side, name] : j["faceColors"].items()) {
                int k = 0;
                while (k < 6 && side != kSideNames[k]) ++k;
                if (k == 6) fail(where + ".sides." + side, "expected one of +x, -x, +y, -y, +z, -z");
                if (!name.is_string() || (sides[k] = palette.find(name)) < 0) fail(where + ".sides." + side, "unknown colour");
            }
        }

        std::vector<Plane> clips;
        if (j.contains("clip")) {
            if (!j["clip"].is_array()) fail(where + ".clip", "expected a list of planes");
            for (size_t c = 0; c < j["clip"].size(); ++c) {
                const Json& pj = j["clip"][c];
                std::string cw = where + ".clip[" + std::to_string(c) + "]";
                // The normal is scaled to unit length because clipping compares true distances
                // with a fixed tolerance. The offset is then measured along the unit normal:
                // normal (0, 2, 0) with offset 1 cuts at y = 1.
                clips.push_back({glm::normalize(vec3(pj, "normal", cw, Vec3(0, 1, 0))), number(pj, "offset", cw, 0)});
            }
        }

        std::vector<Vec3> positions;
        // "positions" takes precedence over "position" and makes one copy of the shape per entry.
        if (j.contains("positions")) {
            if (!j["positions"].is_array() || j["positions"].empty()) fail(where + ".positions", "expected a list");
            for (size_t p = 0; p < j["positions"].size(); ++p)
                positions.push_back(vec3(j["positions"][p], where + ".positions[" + std::to_string(p) + "]"));
        } else {
            positions.push_back(vec3(j, "position", where, Vec3(0)));
        }
        glm::dmat3 linear = rotationMatrix(vec3(j, "rotation", where, Vec3(0)));
        Vec3 scale = vec3(j, "scale", where, Vec3(1));
        // Scale stands on the right, so it acts first, along the shape's own axes. With scale (2,
        // 1, 1) and rotation (0, 90, 0), the point (1, 0, 0) becomes (2, 0, 0) and then (0, 0,
        // -2).
        linear = linear * glm::dmat3(scale.x, 0, 0, 0, scale.y, 0, 0, 0, scale.z);
        // A rotation has determinant 1, so this is the product of the three scales. A scale of
        // 1e-5 on each axis gives 1e-15 and is refused as well; negative scales pass and mirror
        // the shape.
        if (std::fabs(glm::determinant(linear)) < 1e-12) fail(where + ".scale", "must not be zero");
        glm::dmat3 inverse = glm::inverse(linear);
        // Normals need the inverse transpose to stay perpendicular under uneven scale. With scale
        // (2, 1, 1), the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising.
        glm::dmat3 normalMatrix = glm::transpose(inverse);

        for (const Vec3& position : positions)
            for (const ShapePiece& piece : pieces) {
                std::vector<Vec3> local = piece.points;
                // Clip planes are given in the shape's own space, before scale and rotation. Only
                // the corners are carried on, so the face kind passed to clip does not reach the
                // part. If nothing is left, the empty corner list leads to the volume error below.
                if (!clips.empty()) {
                    ConvexPolyhedron solid = ConvexPolyhedron::hull(local);
                    for (const auto& plane : clips) solid.clip(plane, FaceKind::Surface);
                    local = solid.vertices();
                }
                std::vector<Vec3> world;
                for (const auto& p : local) world.push_back(linear * p + position);
                Part part;
                // Building the hull again after the transform gives outward-facing loops and unit
                // plane normals even for mirrored or unevenly scaled pieces.
                part.solid = ConvexPolyhedron::hull(world);
                if (part.solid.empty()) fail(where, "a piece has no volume");
                part.color = color;
                part.innerColor = inner;
                part.pieces = fixedPieces;
                std::copy(std::begin(sides), std::end(sides), std::begin(part.sideColors));
                part.label = "parts[" + std::to_string(i) + "]";
                if (piece.normal) {
                    NormalField field = piece.normal;
                    // Captures by value because the part outlives this loop. The field works in
                    // local space, so the point goes through the inverse transform and the face
                    // normal through the transpose of linear, which undoes normalMatrix.
                    part.normal = [=](const Vec3& p, const Vec3& face) {
                        Vec3 n = field(inverse * (p - position), glm::normalize(glm::transpose(linear) * face));
                        double len = glm::length(n);
                        // A zero result is passed on as zero, since normalising it would divide by
                        // zero.
                        if (len < 1e-12) return Vec3(0);
                        return glm::normalize(normalMatrix * n);
                    };
                }
                model.parts.push_back(std::move(part));
            }
    }
    return model;
}

}  // namespace content
