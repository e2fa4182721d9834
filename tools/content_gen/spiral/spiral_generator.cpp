/*
 * Builds the pieces of a ring-shaped tower from a recipe, saving their meshes and one JSON
 * description that refers to them. generateSpiral reads the ring measurements, calls arcTemplate
 * for each run length of both kinds, then adds the ball, column and base. Within arcTemplate the
 * visible mesh, the colliders and the debris all start from ringSlice, so they share one angle
 * convention and one ring profile. The JSON is written last, once the meshes it names have been
 * handled.
 */
#include "tools/content_gen/spiral/spiral_generator.h"

#include "tools/content_gen/fracture/voronoi_fracture.h"
#include "tools/content_gen/geometry/part_recipe.h"
#include "tools/content_gen/output/model_writer.h"
#include "tools/content_gen/output/polyhedron_mesh.h"
#include "tools/content_gen/output/shard_set.h"
#include "tools/content_gen/random_stream.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;
// Eleven solid sections of 30 degrees cover 330 degrees, so even the longest run leaves one
// section of the circle open. The longest bad run covers 180.
constexpr double kSectionDegrees = 30;
constexpr int kSolidRuns = 11;  // platform03 .. platform33
constexpr int kBadRuns = 6;     // platform03 .. platform18

// Reads a required number, with `where` naming the recipe section in the error. The contains test
// must come first, because indexing a const Json with an absent key is not allowed.
double req(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_number()) throw std::runtime_error(where + ": missing number \"" + key + "\"");
    return j[key].get<double>();
}

// Sections advance by negative turns about +Y: angle a (degrees) points along (-sin a, 0, cos a).
Vec3 direction(double degrees) {
    double a = degrees * std::numbers::pi / 180;
    return {-std::sin(a), 0, std::cos(a)};
}

// Solid and bad runs of equal length get the same name; the kind folder in the mesh path keeps
// their files apart.
std::string templateName(int sections) {
    char name[32];
    std::snprintf(name, sizeof name, "platform%02d", 3 * sections);
    return name;
}

// Profile of the ring: two radii from the Y axis and two heights along it, with bottom below top.
struct Ring {
    double inner, outer, bottom, top;
    int steps;  // visual subdivisions per section
};

// A slice of the ring between two angles: convex, as the hull of its arc points.
ShapePiece ringSlice(const Ring& ring, double fromDegrees, double toDegrees, int steps) {
    // With more than one step the inner edge comes out straight: inner points between the two ends
    // lie inside the hull, which reaches in to their chord. For a 30 degree slice with inner
    // radius 1, the chord's middle is at cos(15 degrees), about 0.966. The outer edge keeps all
    // its points.
    ShapePiece piece;
    for (int i = 0; i <= steps; ++i) {
        Vec3 d = direction(fromDegrees + (toDegrees - fromDegrees) * i / steps);
        for (double y : {ring.bottom, ring.top}) {
            piece.points.push_back(d * ring.outer + Vec3(0, y, 0));
            piece.points.push_back(d * ring.inner + Vec3(0, y, 0));
        }
    }
    // Normals follow the radius instead of the flat face, so slices that meet on the outer wall
    // agree at the shared edge. The sign comes from the face: outward on the outer wall, towards
    // the axis on the inner one. Points on the axis have no radius to normalise and give zero.
    piece.normal = [](const Vec3& p, const Vec3& face) {
        Vec3 radial(p.x, 0, p.z);
        double len = glm::length(radial);
        if (len < 1e-9) return Vec3(0);
        radial /= len;
        return glm::dot(radial, face) >= 0 ? radial : -radial;
    };
    return piece;
}

int paletteIndex(const PartModel& model, const std::string& name) {
    for (size_t i = 0; i < model.palette.size(); ++i)
        if (model.palette[i].name == name) return int(i);
    throw std::runtime_error("spiral: unknown colour " + name);
}

// Writes one arc template: the whole arc's mesh, one collider per section and debris chunks per section.
OrderedJson arcTemplate(const std::filesystem::path& contentDir, const Json& colors, const Ring& ring, int sections,
                        bool bad, int chunksPerSection, double padDegrees) {
    const std::string name = templateName(sections);
    const std::string kind = bad ? "bad" : "solid";
    const std::string color = bad ? "bad" : "platform";

    PartModel visual;
    visual.palette = readPalette(colors, "spiral " + name);
    const int c = paletteIndex(visual, color), inside = paletteIndex(visual, "inside");
    // Padding widens only the visible mesh; colliders and debris below keep the exact section
    // angles. Two sections padded by 0.25 run from -0.25 to 60.25, and the slices divide that
    // widened span evenly.
    const double from = -padDegrees, to = sections * kSectionDegrees + padDegrees;
    const int slices = sections * ring.steps;
    for (int s = 0; s < slices; ++s)
        visual.parts.push_back(partFromPiece(
            ringSlice(ring, from + (to - from) * s / slices, from + (to - from) * (s + 1) / slices, 1), c, c, name));
    visual.markHiddenFaces();
    const std::string meshPath = "spiral/" + kind + "/" + name + "_mesh.mesh";
    saveContentMesh(submeshMesh({&visual}), contentDir, meshPath);

    OrderedJson colliders = OrderedJson::array();
    OrderedJson chunks = OrderedJson::array();
    for (int k = 0; k < sections; ++k) {
        // One hull per section, since a single hull over a long arc would fill in the open middle
        // of the ring.
        ShapePiece section = ringSlice(ring, k * kSectionDegrees, (k + 1) * kSectionDegrees, ring.steps);
        Part part = partFromPiece(section, c, inside, name);
        OrderedJson points = OrderedJson::array();
        for (const auto& p : part.solid.vertices()) points.push_back(vec3Json(p));
        colliders.push_back({{"type", "hull"}, {"points", std::move(points)}});

        // Debris of a section is the same wherever the section sits in a run: shared per position.
        PartModel debris = visual;
        debris.parts = {part};
        // The seed depends on the kind and the section index but not on the run length, so section
        // k is cut the same way in each run of that kind. Adding `sections` to the seed would
        // break the sharing of chunk files.
        auto cells = voronoiCells(part.solid, chunksPerSection, seedFromName(kind, uint64_t(k)));
        for (size_t i = 0; i < cells.size(); ++i) {
            char chunkName[64];
            std::snprintf(chunkName, sizeof chunkName, "spiral/%s/chunks/section%02d_%zu.mesh", kind.c_str(), k, i);
            Vec3 centre = cells[i].centroid();
            // Only the longest run saves chunk meshes, as it contains every section index.
            // platform09 refers to the files of sections 00 to 02, which are saved while
            // platform33 is built. The longest run must therefore stay among those generated.
            if (sections == (bad ? kBadRuns : kSolidRuns)) saveContentMesh(shardMesh(debris, cells[i], 0, centre), contentDir, chunkName);
            OrderedJson hull = OrderedJson::array();
            // Hull points are stored relative to the centroid, and `position` holds the centroid
            // itself, so adding the two gives the place in the arc.
            for (const auto& p : cells[i].vertices()) hull.push_back(vec3Json(p - centre));
            // Chunk names count through the whole template, while mesh names restart in each
            // section. With three cells per section, the first cell of section 1 is _chunk3 but
            // its file is section01_0.
            chunks.push_back({{"name", name + "_chunk" + std::to_string(chunks.size())},
                              {"position", vec3Json(centre)},
                              {"mesh", chunkName},
                              {"hull", std::move(hull)}});
        }
    }

    OrderedJson piece;
    piece["name"] = name;
    piece["sections"] = sections;
    if (bad) piece["rotator"] = true;
    piece["children"] = OrderedJson::array(
        {{{"name", name + "_colliders"}, {"tag", bad ? "Unsafe" : "Safe"}, {"layer", "Platform"}, {"colliders", std::move(colliders)}},
         {{"name", name + "_chunks"}, {"active", false}, {"pieces", std::move(chunks)}},
         {{"name", name + "_mesh"}, {"mesh", meshPath}}});
    return piece;
}

}  // namespace

void generateSpiral(const std::filesystem::path& recipeFile, const std::filesystem::path& contentDir) {
    const std::string label = recipeFile.string();
    Json recipe = readJsonFile(recipeFile);
    // Absent sections fail here, before anything is generated. Numbers inside ball, cylinder and
    // base are read later, so an error there can come after the arcs are done.
    for (const char* key : {"ring", "bad", "ball", "cylinder", "base", "colors"})
        if (!recipe.contains(key)) throw std::runtime_error(label + ": missing \"" + key + "\"");
    const Json& colors = recipe["colors"];
    const Json& rj = recipe["ring"];
    const std::string rw = label + ": ring";
    // Thickness is negated into the bottom height because the top is fixed at 0: a thickness of
    // 0.4 gives -0.4. The steps value is cut to a whole number.
    Ring solid{req(rj, "innerRadius", rw), req(rj, "outerRadius", rw), -req(rj, "thickness", rw), 0,
               int(req(rj, "stepsPerSection", rw))};
    const double lift = req(recipe["bad"], "lift", label + ": bad"), inset = req(recipe["bad"], "inset", label + ": bad");
    // Bad pieces lie over solid ones: a little larger every way so they show on top.
    Ring badRing{solid.inner - inset, solid.outer + inset, solid.bottom - inset, lift, solid.steps};
    const int chunksPerSection = recipe.value("chunksPerSection", 3);

    OrderedJson spiral;
    spiral["sectionAngle"] = kSectionDegrees;
    spiral["angles"] = "Each piece covers its sections from angle 0; angle a points along (-sin a, 0, cos a), "
                       "so turning a piece by -a about +Y moves it to start at a. Tops lie at y = 0.";
    spiral["ring"] = {{"innerRadius", solid.inner}, {"outerRadius", solid.outer}, {"thickness", -solid.bottom}};
    OrderedJson platforms = OrderedJson::array(), badPlatforms = OrderedJson::array();
    for (int n = 1; n <= kSolidRuns; ++n) platforms.push_back(arcTemplate(contentDir, colors, solid, n, false, chunksPerSection, 0));
    for (int n = 1; n <= kBadRuns; ++n)
        badPlatforms.push_back(arcTemplate(contentDir, colors, badRing, n, true, chunksPerSection, 0.25));
    spiral["platforms"] = std::move(platforms);
    spiral["badPlatforms"] = std::move(badPlatforms);

    // Ball, cut into debris that shows when it breaks.
    const double ballRadius = req(recipe["ball"], "radius", label + ": ball");
    PartModel ball = partsFromJson(colors, Json::array({{{"shape", "sphere"}, {"color", "ball"}, {"radius", ballRadius}, {"segments", 28}, {"rings", 14}}}),
                                   label + ": ball");
    saveContentMesh(submeshMesh({&ball}), contentDir, "spiral/ball.mesh");
    LinkedShards ballPieces = fractureAndLink(ball, recipe["ball"].value("chunks", 10), seedFromName("ball"), label + ": ball");
    OrderedJson ballChunks = writeShards(ball, ballPieces, contentDir, "spiral/ball_chunks", "chunk_");
    // Ball chunks get the same `position` key that the arc chunks use. Their `center` stays, and
    // the neighbour links are left out of the JSON.
    for (auto& c : ballChunks) {
        c["position"] = c["center"];
        c.erase("neighbours");
    }
    spiral["ball"] = {{"name", "Ball"},
                      {"mesh", "spiral/ball.mesh"},
                      {"radius", ballRadius},
                      {"collider", {{"type", "sphere"}, {"radius", ballRadius}}},
                      {"restPosition", vec3Json(Vec3(0, ballRadius, -(solid.inner + solid.outer) * 0.5))},
                      {"chunks", {{"name", "BallChunks"}, {"active", false}, {"pieces", std::move(ballChunks)}}}};

    // Central column: one unit tall below its origin, so a height scale stretches it downwards.
    const Json& cj = recipe["cylinder"];
    PartModel column = partsFromJson(colors, Json::array({{{"shape", "cylinder"}, {"color", "cylinder"}, {"radius", req(cj, "radius", label + ": cylinder")},
                                                            {"height", 1}, {"segments", cj.value("segments", 48)}, {"position", {0, -0.5, 0}}}}),
                                     label + ": cylinder");
    saveContentMesh(submeshMesh({&column}), contentDir, "spiral/cylinder.mesh");
    spiral["cylinder"] = {{"name", "Cylinder"}, {"mesh", "spiral/cylinder.mesh"}, {"height", 1}, {"top", 0}};

    // Like the column, the base is moved down by half its height so its top lies at y = 0.
    const Json& bj = recipe["base"];
    const double baseThickness = req(bj, "thickness", label + ": base");
    PartModel base = partsFromJson(colors, Json::array({{{"shape", "cylinder"}, {"color", "final"}, {"radius", req(bj, "outerRadius", label + ": base")},
                                                          {"height", baseThickness}, {"segments", bj.value("segments", 48)},
                                                          {"position", {0, -baseThickness * 0.5, 0}}}}),
                                   label + ": base");
    saveContentMesh(submeshMesh({&base}), contentDir, "spiral/base.mesh");
    spiral["base"] = {{"name", "Base"}, {"mesh", "spiral/base.mesh"}, {"tag", "Finish"}, {"layer", "Platform"},
                      {"colliders", hullColliders(base)}};

    std::string error;
    if (!writeJsonFile(contentDir / "spiral" / "spiral.json", spiral, error)) throw std::runtime_error(error);
}

}  // namespace content
