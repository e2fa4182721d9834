#include "tools/templates/environment_templates.h"

#include "tools/templates/template_writer.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace templates {
namespace {

constexpr float kRadToDeg = 57.2957795f;

// Euler angles (x pitch down, y yaw) of a camera at `from` looking at `to`.
Json lookAt(const Json& from, const Json& to) {
    float dx = to[0].get<float>() - from[0].get<float>();
    float dy = to[1].get<float>() - from[1].get<float>();
    float dz = to[2].get<float>() - from[2].get<float>();
    float flat = std::sqrt(dx * dx + dz * dz);
    return Json::array({std::atan2(-dy, flat) * kRadToDeg, std::atan2(dx, dz) * kRadToDeg, 0});
}

Json material(const std::string& shader, const std::string& color, float gloss = 0.2f) {
    return Json{{"shader", shader}, {"colors", {{"_Color", color}}}, {"floats", {{"_Glossiness", gloss}}}};
}

Json box(const std::string& name, const std::string& materialPath, const Json& position, const Json& scale,
         bool collider = false, const Json& rotation = nullptr) {
    Json components = Json::array({component("MeshFilter", {{"mesh", "builtin:cube"}}),
                                   component("MeshRenderer", {{"materials", Json::array({materialPath})}})});
    if (collider) components.push_back(component("BoxCollider"));
    Json o = object(name, components);
    o["transform"] = transform(position, rotation, scale);
    return o;
}

// An invisible box collider (a trigger when `trigger`) of the given world size.
Json solid(const std::string& name, const Json& position, const Json& size, bool trigger = false) {
    Json fields = {{"size", size}};
    if (trigger) fields["isTrigger"] = true;
    Json o = object(name, Json::array({component("BoxCollider", fields)}));
    o["transform"] = transform(position);
    return o;
}

Json viewpoint(const std::string& name, const Json& position, const Json& target) {
    Json o = object(name);
    o["transform"] = transform(position, lookAt(position, target));
    return o;
}

struct LevelRange {
    int minLevel = 0;
    int maxLevel = 0;
};

// The levels each environment holds, from the level table: levels are numbered in order over
// the table's environments; the tutorial's range is given as it is.
std::map<std::string, LevelRange> levelRanges(const std::filesystem::path& levelTable) {
    const Json table = readJson(levelTable);
    const std::string file = levelTable.filename().string();
    std::map<std::string, LevelRange> ranges;
    int next = 0;
    const Json& groups = table.value("environments", Json::array());
    for (size_t k = 0; k < groups.size(); ++k) {
        const Json& group = groups[k];
        const std::string where = file + ": $.environments[" + std::to_string(k) + "]";
        if (!group.contains("environment") || !group["environment"].is_string() || !group.contains("levels") ||
            !group["levels"].is_array() || group["levels"].empty())
            throw std::runtime_error(where + ": expected {\"environment\": name, \"levels\": [at least one]}");
        const int count = int(group["levels"].size());
        ranges[group["environment"]] = {next, next + count - 1};
        next += count;
    }
    const Json& tutorial = table.value("tutorial", Json::object());
    if (!tutorial.contains("environment") || !tutorial["environment"].is_string() ||
        !tutorial.contains("minLevel") || !tutorial["minLevel"].is_number_integer() ||
        !tutorial.contains("maxLevel") || !tutorial["maxLevel"].is_number_integer())
        throw std::runtime_error(file + ": $.tutorial: expected {\"environment\", \"minLevel\", \"maxLevel\"}");
    ranges[tutorial["environment"]] = {tutorial["minLevel"].get<int>(), tutorial["maxLevel"].get<int>()};
    return ranges;
}

}  // namespace

void writeEnvironmentTemplates(const std::filesystem::path& recipe, const std::filesystem::path& levelTable,
                               const std::filesystem::path& contentDir) {
    Json recipes = readJson(recipe);
    const std::map<std::string, LevelRange> ranges = levelRanges(levelTable);
    for (const auto& env : recipes["environments"]) {
        const std::string name = env["name"];
        const auto range = ranges.find(name);
        if (range == ranges.end())
            throw std::runtime_error(recipe.filename().string() + ": environment \"" + name + "\" holds no level of " +
                                     levelTable.filename().string());
        const std::string materials = "Environments/" + name + "/";
        writeJson(material("Standard", env["floor"], 0.1f), contentDir / (materials + "Floor.json"));
        writeJson(material("Standard", env["walls"], 0.05f), contentDir / (materials + "Walls.json"));
        writeJson(material("Standard", env["accent"], 0.45f), contentDir / (materials + "Accent.json"));
        writeJson(Json{{"shader", "Skybox/Gradient"},
                       {"colors", {{"_Color1", env["skyTop"]}, {"_Color2", env["skyBottom"]}}}},
                  contentDir / (materials + "Sky.json"));

        // Tray entries: the environment's items spread over its levels, in tray order.
        Json breakables = Json::array();
        const Json& items = env["items"];
        const int minLevel = range->second.minLevel, maxLevel = range->second.maxLevel;
        const int span = maxLevel - minLevel + 1;
        for (size_t i = 0; i < items.size(); ++i) {
            const std::string code = items[i];
            Json entry = readJson(contentDir / "TrayItems" / (code + ".json"));
            int level = minLevel + int(i) * span / int(items.size());
            for (auto& c : entry["components"])
                if (c["type"] == "BreakableUI") c["fields"]["level"] = level;
            std::string path = "Environments/" + name + "/Tray/" + code;
            writeJson(entry, contentDir / (path + ".json"));
            breakables.push_back(templateRef(path));
        }

        Json children = Json::array();
        Json machine = {{"template", "Machine/Shredder"}, {"id", "machine"}, {"name", "Shredder Machine"}};
        children.push_back(machine);

        Json floor = object("Floor", Json::array({component("MeshFilter", {{"mesh", "builtin:plane"}}),
                                                  component("MeshRenderer", {{"materials", Json::array({materials + "Floor.json"})}}),
                                                  component("BoxCollider", {{"center", Json::array({0, -0.5, 0})},
                                                                            {"size", Json::array({10, 1, 10})}}),
                                                  component("Ground")}));
        floor["transform"] = transform(Json::array({0, -2, 0}), nullptr, Json::array({4, 1, 4}));
        children.push_back(floor);

        const std::string walls = materials + "Walls.json", accent = materials + "Accent.json";
        children.push_back(box("Back Wall", walls, Json::array({0, 5, 14}), Json::array({40, 14, 0.5})));
        children.push_back(box("Left Wall", walls, Json::array({-16, 5, 0}), Json::array({0.5, 14, 30})));
        children.push_back(box("Right Wall", walls, Json::array({16, 5, 0}), Json::array({0.5, 14, 30})));
        // The walls' colliders reach 4 m outward from their inner faces, so that a hard throw
        // cannot pass through within one physics step; the ceiling at the top of the walls is out
        // of every viewpoint's sight. Below the floor a volume removes (and pays for) whatever
        // leaves the room over its open front.
        children.push_back(solid("Back Wall Collider", Json::array({0, 5, 15.75}), Json::array({40, 14, 4})));
        children.push_back(solid("Left Wall Collider", Json::array({-17.75, 5, 0}), Json::array({4, 14, 30})));
        children.push_back(solid("Right Wall Collider", Json::array({17.75, 5, 0}), Json::array({4, 14, 30})));
        children.push_back(solid("Ceiling", Json::array({0, 14, -1}), Json::array({40, 4, 38})));
        Json removal = solid("Removal Volume", Json::array({0, -20, 0}), Json::array({400, 20, 400}), true);
        removal["components"].push_back(component("RemovalVolume"));
        children.push_back(removal);
        children.push_back(box("Shelf", accent, Json::array({-8, 0.5, 11}), Json::array({6, 0.3, 2})));
        children.push_back(box("Shelf Low", accent, Json::array({-8, -1, 11}), Json::array({6, 0.3, 2})));
        children.push_back(box("Crate A", accent, Json::array({7, -1.2, 9}), Json::array({1.6, 1.6, 1.6}), false,
                               Json::array({0, 20, 0})));
        children.push_back(box("Crate B", walls, Json::array({8.6, -1.5, 7.6}), Json::array({1, 1, 1}), false,
                               Json::array({0, -15, 0})));

        // A cart sliding back and forth along the side, and a fan turning on the back wall.
        Json cart = box("Cart", accent, Json::array({-11, -1.6, 8}), Json::array({1.8, 0.8, 1.2}));
        cart["components"].push_back(component("BucketFix", {{"totalTime", 6}, {"finalZPos", -6}}));
        children.push_back(cart);
        Json fan = object("Fan", Json::array({component("Rotate", {{"speed", 90}})}),
                          Json::array({box("Blade A", accent, Json::array({0, 0, 0}), Json::array({3.2, 0.35, 0.1})),
                                       box("Blade B", accent, Json::array({0, 0, 0}), Json::array({0.35, 3.2, 0.1}))}));
        fan["transform"] = transform(Json::array({7, 6, 13.6}), Json::array({-90, 0, 0}));
        children.push_back(fan);

        Json sun = object("Sun", Json::array({component("Light", {{"color", env["light"]}, {"intensity", 1.1}})}));
        sun["transform"] = transform(nullptr, Json::array({48, -35, 0}));
        children.push_back(sun);

        Json target = Json::array({0, 0.3, 0.3});
        Json angles = object("Camera Angles", Json::array({component("CameraAngles")}),
                             Json::array({viewpoint("Viewpoint Front", Json::array({0, 5.5, -10}), target),
                                          viewpoint("Viewpoint Side", Json::array({9, 6.5, -6.5}), target),
                                          viewpoint("Viewpoint Zoom", Json::array({0, 6.5, -2.6}), Json::array({0, 0, 0.2})),
                                          viewpoint("Viewpoint High", Json::array({-6, 10, -6}), target)}));
        angles["id"] = "angles";
        children.push_back(angles);

        std::string fog = env["fog"];
        Json environment = component("Environment", {{"minLevel", minLevel},
                                                     {"maxLevel", maxLevel},
                                                     {"fog", fog},
                                                     {"skybox", materials + "Sky.json"},
                                                     {"shredder", refTo("machine")},
                                                     {"cameraAngles", refTo("angles")},
                                                     {"breakables", breakables}});
        writeJson(object(name, Json::array({environment}), children), contentDir / "Environments" / (name + ".json"));
    }
}

}  // namespace templates
