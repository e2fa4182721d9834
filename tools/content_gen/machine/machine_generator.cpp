/*
 * Turns one machine recipe into three meshes and a machine.json that places them. Recipe numbers
 * are read and checked against each other first, then the housing and the two drums are assembled
 * as JSON part entries, which partsFromJson turns into solids. Meshes and hull colliders both come
 * from those same solids, so what is drawn and what is hit stay in step. Failures are thrown as
 * exceptions, and the description is written last, after the meshes it refers to.
 */
#include "tools/content_gen/machine/machine_generator.h"

#include "tools/content_gen/output/model_writer.h"
#include "tools/content_gen/output/shard_set.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

// The contains test has to come first: operator[] on a const object with an absent key is
// undefined behaviour in nlohmann::json. It also returns false for a value that is not an object,
// so a malformed section ends in the same message. Integers are accepted, numeric text such as "3"
// is not, and ranges are left to the caller.
double req(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) throw std::runtime_error(where + ": missing number \"" + key + "\"");
    return j[key].get<double>();
}

// The position is the middle of the box, so callers add half a size to put a face on a given
// plane.
Json box(const char* color, Vec3 size, Vec3 position) {
    return {{"shape", "box"}, {"color", color}, {"size", {size.x, size.y, size.z}}, {"position", {position.x, position.y, position.z}}};
}

// Corners are a bare point set with no faces or winding; callers list them in whatever order is
// handy.
Json hullOf(const char* color, const std::vector<Vec3>& corners) {
    Json points = Json::array();
    for (const auto& c : corners) points.push_back({c.x, c.y, c.z});
    return {{"shape", "hull"}, {"color", color}, {"points", points}};
}

// All lengths are in world units. generateMachine fills this by position, so the member order is
// part of the contract. Each drum axis stands half of axisSpacing away from z = 0.
struct DrumSize {
    double length, coreRadius, discRadius, toothRadius, discThickness, discSpacing, axisSpacing;
    int teeth;
};

// A cutter drum along X: a core, discs every `discSpacing` (shifted by half a spacing on the
// other drum so the two sets interleave) and hooked teeth leaning towards the turning direction.
Json drumParts(const DrumSize& d, bool clockwise) {
    Json parts = Json::array();
    parts.push_back({{"shape", "cylinder"}, {"color", "steel"}, {"radius", d.coreRadius}, {"height", d.length},
                     {"segments", 20}, {"rotation", {0, 0, 90}}});
    const double pi = std::numbers::pi;
    // With length 4, thickness 0.2 and spacing 0.5 this is floor(3.8 / 0.5) = 7 discs.
    const int discs = int(std::floor((d.length - d.discThickness) / d.discSpacing));
    // Centres the row, then shifts it a quarter spacing one way or the other, which puts the two
    // drums half a spacing apart. For 7 discs at 0.5 the first one sits at -1.625 on the clockwise
    // drum and at -1.375 on the other.
    const double first = -(discs - 1) * d.discSpacing * 0.5 + (clockwise ? -0.25 : 0.25) * d.discSpacing;
    const double lean = clockwise ? 1.0 : -1.0;
    for (int i = 0; i < discs; ++i) {
        double x = first + i * d.discSpacing;
        if (std::fabs(x) + d.discThickness * 0.5 > d.length * 0.5) continue;
        parts.push_back({{"shape", "cylinder"}, {"color", "tooth"}, {"radius", d.discRadius}, {"height", d.discThickness},
                         {"segments", 24}, {"rotation", {0, 0, 90}}, {"position", {x, 0, 0}}});
        for (int t = 0; t < d.teeth; ++t) {
            // Odd discs are turned by half a tooth pitch so that teeth on adjacent discs are
            // staggered. With 6 teeth the pitch is 60 degrees and odd discs start at 30.
            double phi = 2 * pi * (t + 0.5 * (i % 2)) / d.teeth;
            // Tooth outline in the drum's (y, z) plane: a wide base inside the disc, a tip ahead of it.
            auto at = [&](double r, double a) { return Vec3(0, r * std::cos(a), r * std::sin(a)); };
            // The base is sunk 0.06 into the disc so that no gap shows between the round tooth
            // foot and the faceted disc rim. The half width is an angle in radians.
            double base = d.discRadius - 0.06, half = 0.2;
            // Angles grow from +y towards +z, a positive turn about +X. With lean 1 the tip runs
            // from phi - 0.02 to phi + 0.16, and its leading corner is the outermost point; lean
            // -1 mirrors this.
            std::vector<Vec3> outline = {at(base, phi - half), at(base, phi + half),
                                         at(d.toothRadius, phi + lean * 0.16), at(d.toothRadius - 0.03, phi - lean * 0.02)};
            std::vector<Vec3> corners;
            // Extrudes the four outline points to both faces of the disc, giving the eight corners
            // of one convex tooth.
            for (const auto& p : outline) {
                corners.push_back(p + Vec3(x - d.discThickness * 0.5, 0, 0));
                corners.push_back(p + Vec3(x + d.discThickness * 0.5, 0, 0));
            }
            parts.push_back(hullOf("tooth", corners));
        }
    }
    return parts;
}

// Here w and d are half the inner width and depth, t is the wall thickness, bottom and top are
// heights in y, and flare is how far the hopper mouth moves outwards on each side. Filled by
// position, like DrumSize.
struct HousingSize {
    double w, d, t, bottom, top, hopper, flare;
};

void addHousing(const HousingSize& h, Json& body, Json& trim) {
    const double height = h.top - h.bottom, mid = (h.top + h.bottom) * 0.5;
    for (int s : {-1, 1}) {
        // The X walls run the full outer depth and own the corners, while the Z walls span only
        // the inner width, so they meet without overlapping. With w = 2 and t = 0.2 the +X wall
        // covers x from 2.0 to 2.2.
        body.push_back(box("body", {h.t, height, 2 * h.d + 2 * h.t}, {s * (h.w + h.t * 0.5), mid, 0}));
        body.push_back(box("body", {2 * h.w, height, h.t}, {0, mid, s * (h.d + h.t * 0.5)}));
    }
    // Hopper walls flare outwards above the drums.
    const double y0 = h.top, y1 = h.top + h.hopper, f = h.flare;
    for (int s : {-1, 1}) {
        std::vector<Vec3> side, front;
        // One sign serves both panels: it picks the z end of the side wall and the x end of the
        // front wall. The front panel ends exactly on the slanted inner face of the side panel, so
        // the hopper corners close.
        for (int zs : {-1, 1}) {
            side.push_back({s * h.w, y0, zs * (h.d + h.t)});
            side.push_back({s * (h.w + h.t), y0, zs * (h.d + h.t)});
            side.push_back({s * (h.w + f), y1, zs * (h.d + f + h.t)});
            side.push_back({s * (h.w + f + h.t), y1, zs * (h.d + f + h.t)});
            front.push_back({zs * h.w, y0, s * h.d});
            front.push_back({zs * h.w, y0, s * (h.d + h.t)});
            front.push_back({zs * (h.w + f), y1, s * (h.d + f)});
            front.push_back({zs * (h.w + f), y1, s * (h.d + f + h.t)});
        }
        body.push_back(hullOf("body", side));
        body.push_back(hullOf("body", front));
        // Rim along the mouth.
        trim.push_back(box("trim", {h.t + 0.1, 0.1, 2 * (h.d + f + h.t) + 0.1}, {s * (h.w + f + h.t * 0.5), y1 + 0.05, 0}));
        // The rim is 0.1 high and starts at y1. Its upper edge is the height generateMachine gives
        // the mouth, so change both together.
        trim.push_back(box("trim", {2 * (h.w + f), 0.1, h.t + 0.1}, {0, y1 + 0.05, s * (h.d + f + h.t * 0.5)}));
        // Plinth round the foot.
        trim.push_back(box("trim", {h.t + 0.08, 0.25, 2 * h.d + 2 * h.t + 0.08}, {s * (h.w + h.t * 0.5), h.bottom + 0.125, 0}));
        trim.push_back(box("trim", {2 * h.w, 0.25, h.t + 0.08}, {0, h.bottom + 0.125, s * (h.d + h.t * 0.5)}));
    }
    // Motor housing on the +X side with a warning band.
    trim.push_back({{"shape", "roundedBox"}, {"color", "trim"}, {"size", {0.6, 0.9, 1.3}}, {"radius", 0.08},
                    {"position", {h.w + h.t + 0.3, -0.55, 0}}});
    // The band is 0.02 larger than the motor housing in x and z, so it stands 0.01 proud and its
    // faces do not flicker against the housing's.
    trim.push_back(box("warning", {0.62, 0.12, 1.32}, {h.w + h.t + 0.3, -0.3, 0}));
}

}  // namespace

// Throws on an unreadable or inconsistent recipe and on a failed write. The geometric checks run
// before the first mesh is saved, so a recipe they reject changes nothing on disk.
void generateMachine(const std::filesystem::path& recipeFile, const std::filesystem::path& contentDir) {
    const std::string label = recipeFile.string();
    Json recipe = readJsonFile(recipeFile);
    if (!recipe.contains("drum") || !recipe.contains("housing") || !recipe.contains("hotspot") || !recipe.contains("colors"))
        throw std::runtime_error(label + ": needs \"drum\", \"housing\", \"hotspot\" and \"colors\"");
    const Json& dj = recipe["drum"];
    const std::string dw = label + ": drum";
    // Braced values are evaluated and assigned in DrumSize member order. The tooth count is
    // truncated, so 6.9 becomes 6.
    DrumSize drum{req(dj, "length", dw),        req(dj, "coreRadius", dw),  req(dj, "discRadius", dw),
                  req(dj, "toothRadius", dw),   req(dj, "discThickness", dw), req(dj, "discSpacing", dw),
                  req(dj, "axisSpacing", dw),   int(req(dj, "teeth", dw))};
    // A tooth tip reaches toothRadius from its own axis, and the other core begins at axisSpacing
    // - coreRadius. Tooth 1.0, core 0.4 and spacing 1.5 pass (1.4 < 1.5); exact contact is
    // refused.
    if (drum.toothRadius + drum.coreRadius >= drum.axisSpacing)
        throw std::runtime_error(dw + ": teeth would hit the other drum's core");
    const Json& hj = recipe["housing"];
    const std::string hw = label + ": housing";
    HousingSize housing{req(hj, "innerWidth", hw) * 0.5, req(hj, "innerDepth", hw) * 0.5, req(hj, "wallThickness", hw),
                        req(hj, "bottom", hw),           req(hj, "top", hw),               req(hj, "hopperHeight", hw),
                        req(hj, "hopperFlare", hw)};
    // Across the depth the outermost tooth tip lies at half the axis spacing plus the tooth
    // radius. Spacing 1.5 and tooth 1.0 reach 1.75, so innerDepth must be more than 3.5.
    if (drum.length >= 2 * housing.w || drum.axisSpacing * 0.5 + drum.toothRadius >= housing.d)
        throw std::runtime_error(hw + ": the drums do not fit inside");
    const Json& colors = recipe["colors"];

    Json bodyParts = Json::array(), trimParts = Json::array();
    addHousing(housing, bodyParts, trimParts);
    PartModel body = partsFromJson(colors, bodyParts, label + ": housing body");
    PartModel trim = partsFromJson(colors, trimParts, label + ": housing trim");
    // Has to happen before submeshMesh, whose meshes leave hidden faces out. Each model is marked
    // separately.
    body.markHiddenFaces();
    trim.markHiddenFaces();
    // The order body, trim fixes submesh 0 and 1 and must match the "submeshes" names below.
    saveContentMesh(submeshMesh({&body, &trim}), contentDir, "machine/housing.mesh");
    OrderedJson colliders = hullColliders(body);
    for (auto& c : hullColliders(trim)) colliders.push_back(c);

    OrderedJson machine;
    machine["housing"] = {{"name", "Body"},
                          {"mesh", "machine/housing.mesh"},
                          {"submeshes", {"body", "trim"}},
                          {"position", vec3Json(Vec3(0))},
                          {"colliders", std::move(colliders)}};

    const double z = drum.axisSpacing * 0.5;
    for (bool clockwise : {true, false}) {
        PartModel model = partsFromJson(colors, drumParts(drum, clockwise), label + ": drum");
        // Drum vertices stay around the drum's own X axis, so the object can spin in place and
        // only its position moves it to the proper side.
        const std::string mesh = clockwise ? "machine/drum_cw.mesh" : "machine/drum_ccw.mesh";
        saveContentMesh(submeshMesh({&model}), contentDir, mesh);
        // Clockwise drums stand on the -Z side: turning about +X their tops move towards the middle.
        Vec3 position(0, 0, clockwise ? -z : z);
        const char* family = clockwise ? "clockwise" : "counterClockwise";
        // A drum is written twice at the same position: a kinematic body with colliders but no
        // mesh, and a model with a mesh but no colliders. Both are lists, here with one entry
        // each.
        OrderedJson physical = OrderedJson::array();
        physical.push_back({{"name", clockwise ? "DrumCW" : "DrumCCW"},
                            {"position", vec3Json(position)},
                            {"kinematic", true},
                            {"colliders", hullColliders(model)}});
        OrderedJson visual = OrderedJson::array();
        visual.push_back({{"name", clockwise ? "DrumModelCW" : "DrumModelCCW"}, {"position", vec3Json(position)}, {"mesh", mesh}});
        // Gives the keys clockwiseDrums and clockwiseModels, and the same pair starting with
        // counterClockwise.
        machine[std::string(family) + "Drums"] = std::move(physical);
        machine[std::string(family) + "Models"] = std::move(visual);
    }
    const Json& hs = recipe["hotspot"];
    machine["hotspot"] = {{"name", "Hotspot"},
                          {"center", vec3Json(Vec3(hs["center"][0], hs["center"][1], hs["center"][2]))},
                          {"size", vec3Json(Vec3(hs["size"][0], hs["size"][1], hs["size"][2]))}};
    // The mouth is a flat rectangle, zero in y, level with the top of the rim.
    const double mouthY = housing.top + housing.hopper + 0.1;
    machine["mouth"] = {{"center", vec3Json(Vec3(0, mouthY, 0))},
                        {"size", vec3Json(Vec3(2 * (housing.w + housing.flare), 0, 2 * (housing.d + housing.flare)))}};
    // Items up to this size fit between the walls above the drums.
    machine["largestItem"] = roundedValue(std::min(2 * housing.w, 2 * housing.d) * 0.85);
    std::string error;
    if (!writeJsonFile(contentDir / "machine" / "machine.json", machine, error)) throw std::runtime_error(error);
}

}  // namespace content
