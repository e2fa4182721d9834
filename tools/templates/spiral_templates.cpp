/*
 * Turns the spiral description into materials, collider meshes and one template each for the arc
 * pieces, ball, cylinder, base and backdrop. The helpers return component lists or whole objects,
 * which the entry function extends and writes out. A single ChunkWriter goes through all arc
 * pieces and the ball, so that debris with the same mesh shares one hull file. Paths inside the
 * templates are relative to the content folder, which is put in front only when a file is written.
 */
#include "tools/templates/spiral_templates.h"

#include "tools/templates/template_writer.h"

#include <map>
#include <tuple>
#include <stdexcept>
#include <string>

namespace templates {
namespace {

// ---- look ----------------------------------------------------------------------------------
const char* kSkyTop = "#5E60CE";
// Both sky colours are used twice, in the sky material and in the backdrop's mesh, so the card
// matches the sky before any theme is applied.
const char* kSkyBottom = "#F8B5C8";
const char* kGood = "#FF6A3D";
const char* kBad = "#2B2440";
const char* kFinal = "#4CD6A4";
const char* kBall = "#FFE45E";
const char* kCylinder = "#D8CCFF";  // lilac, so the ball's yellow trail shows against it

// Debris: light pieces thrown outwards at about ten units a second, spin damped so that they
// tumble rather than blur; the ball's pieces are kept (disableOnly) for a continue.
constexpr float kChunkForce = 160;
constexpr float kBallChunkForce = 40;
constexpr float kChunkMass = 0.25f;
constexpr float kChunkAngularDrag = 6;

const std::string kMaterials = "spiral/Materials/";
const std::string kColliders = "spiral/colliders/";

// The result serves as a reference inside templates and, with the content folder in front, as the
// file to write, so the two cannot drift apart.
std::string material(const std::string& name) { return kMaterials + name + ".json"; }

// At zero the reflectivity is left out altogether, and the shader's own default applies.
Json lit(const std::string& color, float gloss, float reflectivity = 0) {
    Json floats = {{"_Glossiness", gloss}};
    if (reflectivity > 0) floats["_Reflectivity"] = reflectivity;
    return Json{{"shader", "Standard"}, {"colors", {{"_Color", color}}}, {"floats", floats}};
}

void writeMaterials(const std::filesystem::path& contentDir) {
    auto write = [&](const std::string& name, const Json& m) { writeJson(m, contentDir / material(name)); };
    write("Good", lit(kGood, 0.55f));
    write("Final", lit(kFinal, 0.55f));
    write("Bad", lit(kBad, 0.7f, 0.15f));
    write("Ball", lit(kBall, 0.8f, 0.1f));
    write("Cylinder", lit(kCylinder, 0.35f));
    write("Trail", Json{{"shader", "Particles/Alpha Blended"}, {"colors", {{"_Color", kBall}}}});
    write("Backdrop", Json{{"shader", "Unlit/Color"}, {"colors", {{"_Color", "#FFFFFF"}}}});
    write("Sky", Json{{"shader", "Skybox/Gradient"}, {"colors", {{"_Color1", kSkyTop}, {"_Color2", kSkyBottom}}},
                      {"floats", {{"_Exponent", 2.2}}}});
}

// Skips the first character and reads the rest as one hexadecimal number, so it needs "#" and six
// digits. "#5E60CE" gives 94, 96 and 206, or about 0.37, 0.38 and 0.81; alpha is always 1.
engine::Color hexColour(const char* hex) {
    const unsigned long v = std::stoul(std::string(hex + 1), nullptr, 16);
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f, 1};
}

// The order matters: the renderer is the second entry, and the backdrop code reaches it by that
// index. Callers may append components but should not insert any before it.
Json model(const Json& mesh, const std::string& materialName) {
    return Json::array({component("MeshFilter", {{"mesh", mesh}}),
                        component("MeshRenderer", {{"materials", Json::array({material(materialName)})}})});
}

// Debris pieces: a mesh, a light body and its hull, thrown by HelixChunk. Pieces sharing a mesh
// share its hull.
class ChunkWriter {
public:
    explicit ChunkWriter(const std::filesystem::path& contentDir) : contentDir_(contentDir) {}

    // Arc pieces and the ball both come through here and differ only in material, force and
    // disableOnly.
    Json piece(const Json& chunk, const std::string& materialName, float force, bool disableOnly) {
        const std::string mesh = chunk["mesh"];
        // The number is the count of hulls known before the insertion, so the first mesh gets
        // 0.mesh and the next new one 1.mesh. For a known mesh the entry stays as it is and the
        // new path is dropped.
        auto [it, fresh] = hulls_.try_emplace(mesh, kColliders + "chunks/" + std::to_string(hulls_.size()) + ".mesh");
        // Only the first chunk with a given mesh has its hull written; the hulls of later ones are
        // not looked at, so chunks that share a mesh must have the same shape.
        if (fresh) writeHullMesh(chunk["hull"], contentDir_ / it->second);
        Json components = model(mesh, materialName);
        components.push_back(component("Rigidbody", {{"mass", kChunkMass}, {"angularDrag", kChunkAngularDrag}}));
        components.push_back(component("MeshCollider", {{"mesh", it->second}, {"convex", true}}));
        components.push_back(component("HelixChunk", {{"forceStrength", force}, {"disableOnly", disableOnly}}));
        Json o = object(chunk["name"], components);
        o["transform"] = transform(chunk["position"]);
        return o;
    }

private:
    std::filesystem::path contentDir_;
    // From mesh path to hull file. One writer has to serve the whole run: a second one would count
    // from 0 again and overwrite the files of the first.
    std::map<std::string, std::string> hulls_;
};

// An arc piece with its "_colliders", "_chunks" (inactive) and "_mesh" children; bad pieces
// carry a disabled HelixPlatformRotator.
Json arcPiece(const Json& piece, bool bad, const std::filesystem::path& contentDir, ChunkWriter& chunks) {
    const std::string name = piece["name"];
    const std::string materialName = bad ? "Bad" : "Good";
    // The parts are found by position and not by name: colliders first, then chunks, then the
    // mesh. The description must keep this order.
    const Json& parts = piece["children"];
    // The "bad_" or "solid_" in the path keeps the hulls apart when a good and a bad piece have
    // the same name.
    Json colliders = object(parts[0]["name"], hullColliders(parts[0]["colliders"], kColliders + (bad ? "bad_" : "solid_") + name, contentDir));
    // Tag and layer go on the child that holds the colliders, as that is the object a contact
    // meets.
    colliders["tag"] = parts[0]["tag"];
    colliders["layer"] = parts[0]["layer"];
    Json pieces = Json::array();
    for (const auto& c : parts[1]["pieces"]) pieces.push_back(chunks.piece(c, materialName, kChunkForce, false));
    Json debris = object(parts[1]["name"], Json::array(), pieces);
    // Switching off the parent keeps every piece hidden and out of the physics until the debris is
    // switched on as a whole.
    debris["active"] = false;
    Json mesh = object(parts[2]["name"], model(parts[2]["mesh"], materialName));
    Json components = Json::array();
    if (bad) {
        Json rotator = component("HelixPlatformRotator");
        rotator["enabled"] = false;
        components.push_back(rotator);
    }
    return object(name, components, Json::array({colliders, debris, mesh}));
}

Json ball(const Json& b, ChunkWriter& chunks) {
    const float radius = b["radius"];
    // The namespace is needed here: within its own initializer, plain `gradient` already means the
    // new variable. Both colour keys are the same, so only the alpha set below changes along the
    // trail, from 0.85 down to 0.
    Json gradient = templates::gradient({kBall, kBall});
    gradient["alphaKeys"] = Json::array({Json{{"alpha", 0.85}, {"time", 0}}, Json{{"alpha", 0}, {"time", 1}}});
    Json trail = object("Trail", Json::array({component("TrailRenderer", {
        {"materials", Json::array({material("Trail")})}, {"time", 0.3}, {"startWidth", radius * 1.7f},
        {"endWidth", radius * 0.2f}, {"colorGradient", gradient}, {"minVertexDistance", 0.04},
        {"castShadows", false}, {"receiveShadows", false}})}));
    // HelixBall refers to the trail and the debris by id, so these two ids must match the ones in
    // its fields.
    trail["id"] = "trail";

    Json pieces = Json::array();
    // The last argument sets disableOnly, which arc pieces leave false, and the force is a quarter
    // of theirs.
    for (const auto& c : b["chunks"]["pieces"]) pieces.push_back(chunks.piece(c, "Ball", kBallChunkForce, true));
    Json debris = object(b["chunks"]["name"], Json::array(), pieces);
    debris["id"] = "ballChunks";
    debris["active"] = false;

    Json components = model(b["mesh"], "Ball");
    components.push_back(component("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}));
    components.push_back(component("SphereCollider", {{"radius", radius}}));
    components.push_back(component("HelixBall", {{"chunks", refTo("ballChunks")}, {"trail", refTo("trail")}}));
    Json o = object("Ball", components, Json::array({trail, debris}));
    o["transform"] = transform(b["restPosition"]);
    return o;
}

}  // namespace

// The list of needed keys is checked before the first write, so a description that lacks one of
// them leaves the folder untouched.
void writeSpiralTemplates(const std::filesystem::path& contentDir) {
    const Json spiral = readJson(contentDir / "spiral" / "spiral.json");
    for (const char* key : {"platforms", "badPlatforms", "ball", "cylinder", "base"})
        if (!spiral.contains(key)) throw std::runtime_error("spiral/spiral.json: missing \"" + std::string(key) + "\"");
    writeMaterials(contentDir);
    writeGradientQuad(contentDir / "spiral" / "backdrop.mesh", hexColour(kSkyBottom), hexColour(kSkyTop));
    ChunkWriter chunks(contentDir);

    // Each tuple holds the key in the description, the output folder and the bad flag. Separate
    // folders let a solid and a bad piece have the same name.
    for (const auto& [list, folder, bad] : {std::tuple{"platforms", "Solid", false}, std::tuple{"badPlatforms", "Bad", true}})
        for (const auto& piece : spiral[list]) {
            const std::string name = piece["name"];
            writeJson(arcPiece(piece, bad, contentDir, chunks), contentDir / "spiral" / "Pieces" / folder / (name + ".json"));
        }

    writeJson(ball(spiral["ball"], chunks), contentDir / "spiral" / "Ball.json");
    writeJson(object("Cylinder", model(spiral["cylinder"]["mesh"], "Cylinder")), contentDir / "spiral" / "Cylinder.json");
    const Json& b = spiral["base"];
    Json baseComponents = model(b["mesh"], "Final");
    // The base carries its hulls on the same object as its mesh, unlike the arc pieces with their
    // separate collider child, so its tag and layer go on the root.
    for (auto& c : hullColliders(b["colliders"], kColliders + "base", contentDir)) baseComponents.push_back(c);
    Json base = object("Base", baseComponents);
    base["tag"] = b["tag"];
    base["layer"] = b["layer"];
    writeJson(base, contentDir / "spiral" / "Base.json");
    // The card's gradient follows the sky material, which the scene's theme recolours.
    Json backdropComponents = model("spiral/backdrop.mesh", "Backdrop");
    backdropComponents.push_back(component("HelixSkyBackdrop", {{"sky", material("Sky")}}));
    Json backdrop = object("Backdrop", backdropComponents);
    // Index 1 is the MeshRenderer that model() puts second. The card is unlit and stands for the
    // sky, so it should neither cast shadows nor receive them.
    backdrop["components"][1]["fields"]["castShadows"] = false;
    backdrop["components"][1]["fields"]["receiveShadows"] = false;
    writeJson(backdrop, contentDir / "spiral" / "Backdrop.json");
}

}  // namespace templates
