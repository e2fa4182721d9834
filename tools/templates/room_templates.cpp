/*
 * Builds the fixed surroundings of one environment: it writes material and mesh files and appends
 * the objects that use them to the caller's child list. Recipe values pass through small checking
 * readers that throw with the full path of the offending entry. Props are placed strictly in list
 * order, and each one with an id leaves its footprint behind, so that later props can stand on it.
 * Files written before an error stay on disk.
 */
#include "tools/templates/room_templates.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace templates {
namespace {

constexpr float kDegToRad = 0.0174532925f;
// The colliders and sky cards are placed by their middle: 14 high around y 5 reaches from -2,
// which is kFloorY, to 12. Change one of these values and the others have to follow.
constexpr float kWallHeight = 14.0f, kWallMiddleY = 5.0f;

// The space a placed prop takes up, in room coordinates. bottom and surface are absolute heights,
// unlike PropInfo::surface, which counts from the prop's own base.
struct Footprint {
    float x = 0, z = 0;          // centre
    float halfX = 0, halfZ = 0;  // half extents after the turn
    float bottom = 0, surface = 0;
};

// One entry of props/index.json. The sizes are those of the unturned prop; placeProp turns them by
// the yaw.
struct PropInfo {
    std::string mesh;
    float sizeX = 0, sizeY = 0, sizeZ = 0;
    float surface = 0;  // height above its base at which things stand on it
    bool glow = false;
};

// Keyed by prop name; a name listed twice keeps its later entry.
std::map<std::string, PropInfo> readPropIndex(const std::filesystem::path& contentDir) {
    std::map<std::string, PropInfo> props;
    const Json index = readJson(contentDir / "props" / "index.json");
    for (const auto& p : index["props"])
        props[p["name"]] = {p["mesh"], p["size"][0].get<float>(), p["size"][1].get<float>(), p["size"][2].get<float>(),
                            p["surface"].get<float>(), p["glow"].get<bool>()};
    return props;
}

Json material(const std::string& shader, const std::string& color, float gloss) {
    return Json{{"shader", shader}, {"colors", {{"_Color", color}}}, {"floats", {{"_Glossiness", gloss}}}};
}

// An invisible box collider (a trigger when `trigger`) of the given world size.
Json solid(const std::string& name, const Json& position, const Json& size, bool trigger = false) {
    Json fields = {{"size", size}};
    if (trigger) fields["isTrigger"] = true;
    Json o = object(name, Json::array({component("BoxCollider", fields)}));
    o["transform"] = transform(position);
    return o;
}

// `where` goes in front of the message, so the error points at the recipe entry that holds the
// colour.
engine::Color hexColour(const std::string& hex, const std::string& where) {
    engine::Color c;
    if (!engine::Color::fromHex(hex.c_str(), c)) throw std::runtime_error(where + ": expected \"#rrggbb\", not \"" + hex + "\"");
    return c;
}

struct WallBand {
    float top;  // above the floor
    engine::Color color;
};

// The walls' inner faces (back, left, right), each band a quad of its colour from the top of the
// one below, seen from both sides so that winding never hides one.
void writeWallsMesh(const std::filesystem::path& file, const std::vector<WallBand>& bands) {
    // Left and right follow the view from inside, which the index order below depends on. The back
    // face runs 0.25 past the side walls at each end, to x 16 and -16, and the side faces run past
    // the back wall to z 15, so no gap opens in the corners.
    struct Face { engine::Vector3 left, right, normal; };  // bottom corners as seen from inside
    const Face faces[] = {{{-kSideWallX - 0.25f, kFloorY, kBackWallZ}, {kSideWallX + 0.25f, kFloorY, kBackWallZ}, {0, 0, -1}},
                          {{-kSideWallX, kFloorY, -15}, {-kSideWallX, kFloorY, 15}, {1, 0, 0}},
                          {{kSideWallX, kFloorY, 15}, {kSideWallX, kFloorY, -15}, {-1, 0, 0}}};
    engine::MeshData mesh;
    // All faces and bands go into one submesh, so a single material draws them and the colours
    // come from the vertices.
    mesh.submeshes.resize(1);
    for (const Face& face : faces) {
        // Band heights count from the floor and start again for each face. Bands with tops at
        // 0.35, 3.2 and 14 give quads from y -2 to -1.65, -1.65 to 1.2 and 1.2 to 12.
        float bottom = 0;
        for (const WallBand& band : bands) {
            // Every band gets four vertices of its own, even where it touches the next one. Shared
            // vertices would blend the two colours across the quads instead of leaving a sharp
            // edge.
            const auto first = uint32_t(mesh.positions.size());
            for (float y : {bottom, band.top})
                for (const engine::Vector3& corner : {face.left, face.right}) {
                    mesh.positions.push_back({corner.x, corner.y + y, corner.z});
                    mesh.normals.push_back(face.normal);
                    mesh.uvs.push_back({0, 0});
                    mesh.colors.push_back(band.color);
                }
            // 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right: clockwise from inside, then the other way.
            for (uint32_t i : {0u, 2u, 3u, 0u, 3u, 1u, 0u, 3u, 2u, 0u, 1u, 3u}) mesh.submeshes[0].push_back(first + i);
            bottom = band.top;
        }
    }
    std::filesystem::create_directories(file.parent_path());
    std::string error;
    if (!engine::saveMesh(mesh, file.string(), &error)) throw std::runtime_error(error);
}

// Only a missing key gives the fallback. A key that is there with another type, null included,
// throws, so a mistyped recipe value is not silently replaced.
float number(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) throw std::runtime_error(where + "." + key + ": expected a number");
    return j[key].get<float>();
}

// There is no fallback here: a missing key throws as well, so callers with an optional pair test
// for the key first.
Json pair(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2 || !j[key][0].is_number() || !j[key][1].is_number())
        throw std::runtime_error(where + "." + key + ": expected [a, b]");
    return j[key];
}

// Places one prop: returns its object and records its footprint under its id.
Json placeProp(const Json& entry, const std::map<std::string, PropInfo>& index, std::map<std::string, Footprint>& placed,
               const std::string& where) {
    if (!entry.contains("prop") || !entry["prop"].is_string()) throw std::runtime_error(where + ": missing \"prop\"");
    const std::string name = entry["prop"];
    const auto info = index.find(name);
    if (info == index.end()) throw std::runtime_error(where + ".prop: no prop \"" + name + "\" in props/index.json");
    const PropInfo& p = info->second;
    // Either one of the four fixed places or the id of an earlier prop. The fixed names are
    // compared first, so an id such as "floor" cannot serve as a base.
    const std::string on = entry.value("on", "floor");
    const Json at = pair(entry, "at", where);
    // Props on a side wall are turned by a quarter by default, in opposite directions on the two
    // sides; a "yaw" in the recipe replaces this angle rather than adding to it.
    float yaw = on == "leftWall" ? -90.0f : on == "rightWall" ? 90.0f : 0.0f;
    yaw = number(entry, "yaw", yaw, where);
    // Absolute values, because the footprint is the upright box around the turned prop and has the
    // same extents for a turn either way.
    const float c = std::fabs(std::cos(yaw * kDegToRad)), s = std::fabs(std::sin(yaw * kDegToRad));
    Footprint f;
    // A prop 2 wide and 1 deep has half extents 1 and 0.5 at yaw 0, 0.5 and 1 at yaw 90, and about
    // 1.06 both ways at yaw 45.
    f.halfX = 0.5f * (c * p.sizeX + s * p.sizeZ);
    f.halfZ = 0.5f * (s * p.sizeX + c * p.sizeZ);
    if (on == "floor") {
        f.x = at[0];
        f.z = at[1];
        f.bottom = kFloorY;
    } else if (on == "backWall") {
        f.x = at[0];
        // The centre is pulled in by half the turned depth, so the prop's back touches the wall:
        // one 0.5 deep stands at z 13.5. Here "at" means x and height above the floor.
        f.z = kBackWallZ - f.halfZ;
        f.bottom = kFloorY + at[1].get<float>();
    } else if (on == "leftWall" || on == "rightWall") {
        // On the side walls "at" means z and height, as x follows from the wall and the turned
        // width. This is why the half extents have to be known before the position.
        f.x = on == "leftWall" ? -kSideWallX + f.halfX : kSideWallX - f.halfX;
        f.z = at[0];
        f.bottom = kFloorY + at[1].get<float>();
    } else {
        const auto base = placed.find(on);
        // The map holds only props already placed, so a base must come earlier in the list than
        // what stands on it, and must have an id.
        if (base == placed.end()) throw std::runtime_error(where + ".on: no prop with id \"" + on + "\" placed before it");
        f.x = at[0];
        f.z = at[1];
        const Footprint& b = base->second;
        // Only the centre has to lie over the base's box; a wide prop may overhang the edge.
        if (std::fabs(f.x - b.x) > b.halfX || std::fabs(f.z - b.z) > b.halfZ)
            throw std::runtime_error(where + ".at: not over \"" + on + "\"");
        // Heights add up through a stack: a desk on the floor with its surface at 0.75 gives
        // -1.25, and a lamp on it starts there.
        f.bottom = b.surface;
    }
    f.surface = f.bottom + p.surface;
    // A prop set against a wall reaches exactly to the limit, so the small tolerance keeps float
    // rounding from rejecting it. The room is open at the front, and z has no lower limit here.
    if (std::fabs(f.x) + f.halfX > kSideWallX + 1e-3f || f.z + f.halfZ > kBackWallZ + 1e-3f)
        throw std::runtime_error(where + ": \"" + name + "\" does not fit inside the walls");
    // An id used again replaces the earlier footprint for the props that follow. It serves only
    // this lookup and is not put on the object.
    if (entry.contains("id")) placed[entry["id"]] = f;

    Json materialsList = Json::array({"Environments/Props.json"});
    if (p.glow) materialsList.push_back("Environments/PropsGlow.json");
    Json components = Json::array({component("MeshFilter", {{"mesh", p.mesh}}),
                                   component("MeshRenderer", {{"materials", materialsList}})});
    if (entry.contains("spin")) components.push_back(component("Rotate", {{"speed", number(entry, "spin", 45, where)}}));
    if (entry.contains("slide")) {
        // Without "finalZPos" the target is the z where the prop already stands. The wall check
        // above covers the starting place only, not where the slide ends.
        const Json& slide = entry["slide"];
        components.push_back(component("BucketFix", {{"totalTime", number(slide, "totalTime", 6, where + ".slide")},
                                                     {"finalZPos", number(slide, "finalZPos", f.z, where + ".slide")}}));
    }
    Json o = object(entry.value("name", name), components);
    // The object's origin goes to the bottom of the footprint, so prop meshes need their origin in
    // the middle of their base.
    o["transform"] = transform(Json::array({f.x, f.bottom, f.z}), Json::array({0, yaw, 0}));
    return o;
}

}  // namespace

// `children` must be an array and keeps what it already holds. `env` has to supply the floor,
// light and fog colours, and also the sky colours outdoors or the wall colour indoors. The sky
// material that the look refers to is written by the caller.
void appendRoom(const Json& env, const std::string& materials, const std::filesystem::path& contentDir,
                const std::string& where, Json& children) {
    if (!env.contains("room") || !env["room"].is_object()) throw std::runtime_error(where + ": missing \"room\"");
    const Json& room = env["room"];
    const std::string at = where + ".room";

    Json floorMaterial = material("Standard", env["floor"], 0.1f);
    if (room.contains("floorTexture")) {
        const float tiling = number(room, "floorTiling", 8, at);
        floorMaterial["textures"] = {{"_MainTex", "textures/" + room["floorTexture"].get<std::string>() + ".png"}};
        // Repeats along both axes, then a zero offset. The floor is 40 units across, so the
        // default of 8 repeats makes one tile 5 units wide.
        floorMaterial["vectors"] = {{"_MainTex_ST", Json::array({tiling, tiling, 0, 0})}};
    }
    writeJson(floorMaterial, contentDir / (materials + "Floor.json"));
    // The three materials shared by all environments lie outside `materials`. Each call writes
    // them again with the same content, so the order of environments does not matter; values that
    // depend on `env` must not go in here.
    writeJson(material("Standard", "#FFFFFF", 0.2f), contentDir / "Environments" / "Props.json");
    writeJson(material("Standard", "#FFFFFF", 0.05f), contentDir / "Environments" / "Walls.json");
    writeJson(Json{{"shader", "Unlit/Color"}, {"colors", {{"_Color", "#FFFFFF"}}}},
              contentDir / "Environments" / "PropsGlow.json");

    Json floor = object("Floor", Json::array({component("MeshFilter", {{"mesh", "builtin:plane"}}),
                                              component("MeshRenderer", {{"materials", Json::array({materials + "Floor.json"})}}),
                                              component("BoxCollider", {{"center", Json::array({0, -0.5, 0})},
                                                                        {"size", Json::array({10, 1, 10})}}),
                                              component("Ground")}));
    // The scale applies to the collider too: 10 by 10 becomes 40 by 40, reaching under the walls.
    // Its box is 1 high around -0.5, so its top is level with the visible plane at kFloorY.
    floor["transform"] = transform(Json::array({0, kFloorY, 0}), nullptr, Json::array({4, 1, 4}));
    children.push_back(floor);

    // Half the width of the back wall with its overlap at the corners, 16, so the back sky card is
    // 32 wide like the wall mesh indoors.
    const float sideX = kSideWallX + 0.25f;
    if (room.value("outdoors", false)) {
        // Outdoors the walls' places show the sky: unlit cards from the horizon colour up.
        const std::string card = materials + "sky_card.mesh";
        writeGradientQuad(contentDir / card, hexColour(env["skyBottom"], where + ".skyBottom"),
                          hexColour(env["skyTop"], where + ".skyTop"));
        // A height of 18 around y 7 takes a card one unit high from the floor at -2 up to 16,
        // which is 4 above the top of the walls. Shadows are off so that the cards do not block
        // the sun or show shade on the sky.
        auto sky = [&](const std::string& name, const Json& position, float yaw, float width) {
            Json o = object(name, Json::array({component("MeshFilter", {{"mesh", card}}),
                                               component("MeshRenderer", {{"materials", Json::array({"Environments/PropsGlow.json"})},
                                                                          {"castShadows", false},
                                                                          {"receiveShadows", false}})}));
            o["transform"] = transform(position, Json::array({0, yaw, 0}), Json::array({width, kWallHeight + 4, 1}));
            return o;
        };
        children.push_back(sky("Sky Back", Json::array({0, kWallMiddleY + 2, kBackWallZ}), 0, 2 * sideX));
        children.push_back(sky("Sky Left", Json::array({-kSideWallX, kWallMiddleY + 2, 0}), -90, 30));
        children.push_back(sky("Sky Right", Json::array({kSideWallX, kWallMiddleY + 2, 0}), 90, 30));
    } else {
        // The inner faces of the three walls in one mesh, banded from the floor up.
        std::vector<WallBand> bands;
        // Without bands the walls have a single colour, as the list is then just the closing band
        // added below.
        const Json bandList = room.value("wallBands", Json::array());
        for (size_t i = 0; i < bandList.size(); ++i) {
            const std::string bandAt = at + ".wallBands[" + std::to_string(i) + "]";
            const Json& band = bandList[i];
            if (!band.is_array() || band.size() != 2 || !band[0].is_number() || !band[1].is_string())
                throw std::runtime_error(bandAt + ": expected [height, \"#rrggbb\"]");
            // Each top must be higher than the one before; equal heights are refused too, since
            // they would make a quad of no height.
            if (!bands.empty() && band[0].get<float>() <= bands.back().top) throw std::runtime_error(bandAt + ": bands go upwards");
            bands.push_back({band[0].get<float>(), hexColour(band[1], bandAt)});
        }
        // The environment's own wall colour fills the rest, from the last band up to the full
        // height.
        bands.push_back({kWallHeight, hexColour(env["walls"], where + ".walls")});
        const std::string wallsMesh = materials + "walls.mesh";
        writeWallsMesh(contentDir / wallsMesh, bands);
        Json walls = object("Walls", Json::array({component("MeshFilter", {{"mesh", wallsMesh}}),
                                                  component("MeshRenderer", {{"materials", Json::array({"Environments/Walls.json"})},
                                                                             {"castShadows", false}})}));
        children.push_back(walls);
    }
    // The walls' colliders reach 4 m outward from their inner faces, so that a hard throw
    // cannot pass through within one physics step; the ceiling at the top of the walls is out
    // of every viewpoint's sight. Below the floor a volume removes (and pays for) whatever
    // leaves the room over its open front.
    children.push_back(solid("Back Wall Collider", Json::array({0, kWallMiddleY, kBackWallZ + 2}), Json::array({40, kWallHeight, 4})));
    // The centre lies 2 beyond the inner face, half the thickness, so this box fills x from -19.75
    // to -15.75 and leaves the room's width unchanged. The right wall mirrors it.
    children.push_back(solid("Left Wall Collider", Json::array({-kSideWallX - 2, kWallMiddleY, 0}), Json::array({4, kWallHeight, 30})));
    children.push_back(solid("Right Wall Collider", Json::array({kSideWallX + 2, kWallMiddleY, 0}), Json::array({4, kWallHeight, 30})));
    // 4 thick around y 14, so its underside is at 12, right on top of the walls.
    children.push_back(solid("Ceiling", Json::array({0, 14, -1}), Json::array({40, 4, 38})));
    // Fills y from -30 to -10, well below the floor, and stretches 200 out to each side to catch
    // bodies that fly far. It has to be a trigger: a solid box would hold them up instead of
    // letting them in.
    Json removal = solid("Removal Volume", Json::array({0, -20, 0}), Json::array({400, 20, 400}), true);
    removal["components"].push_back(component("RemovalVolume"));
    children.push_back(removal);

    const auto index = readPropIndex(contentDir);
    // Lives for one room only, so the same ids can be used again in other environments.
    std::map<std::string, Footprint> placed;
    Json props = Json::array();
    const Json list = room.value("props", Json::array());
    for (size_t i = 0; i < list.size(); ++i)
        props.push_back(placeProp(list[i], index, placed, at + ".props[" + std::to_string(i) + "]"));
    children.push_back(object("Props", Json::array(), props));

    const Json sunRecipe = room.value("sun", Json::object());
    const std::string sunAt = at + ".sun";
    // Pitch and yaw in degrees; the roll is fixed at 0 below. The key is tested first because pair
    // throws when it is missing.
    const Json rotation = sunRecipe.contains("rotation") ? pair(sunRecipe, "rotation", sunAt) : Json::array({48, -35});
    // The fallback colour is read before value() is called, so `env` needs a "light" string even
    // if the sun has a colour of its own.
    Json sun = object("Sun", Json::array({component("Light", {{"color", sunRecipe.value("color", env["light"].get<std::string>())},
                                                              {"intensity", number(sunRecipe, "intensity", 1.1f, sunAt)},
                                                              {"shadowStrength", number(sunRecipe, "shadowStrength", 0.6f, sunAt)}})}));
    // The look below refers to the sun by this id, so the two have to change together.
    sun["id"] = "sun";
    sun["transform"] = transform(nullptr, Json::array({rotation[0], rotation[1], 0}));
    children.push_back(sun);

    // The look besides fog colour and sky, which the environment sets when it starts: fog
    // distances, ambient light and the sun. Its fog and sky match the environment's, so the frame
    // before that start already looks the same.
    Json look = {{"fog", true},
                 {"fogColor", env["fog"]},
                 {"fogMode", "Linear"},
                 {"fogStartDistance", number(room, "fogStart", 20, at)},
                 {"fogEndDistance", number(room, "fogEnd", 90, at)},
                 {"skybox", materials + "Sky.json"},
                 {"sun", refTo("sun")},
                 {"shadowDistance", 45}};
    // Either all three colours or none: without the member no ambient fields are written, and the
    // component's own defaults apply.
    if (room.contains("ambient")) {
        const Json& a = room["ambient"];
        if (!a.is_array() || a.size() != 3) throw std::runtime_error(at + ".ambient: expected [sky, horizon, ground]");
        look["ambientMode"] = "Trilight";
        look["ambientSkyColor"] = a[0];
        look["ambientEquatorColor"] = a[1];
        look["ambientGroundColor"] = a[2];
    }
    children.push_back(object("Look", Json::array({component("SceneRenderSettings", look)})));
}

}  // namespace templates
