#include "tools/templates/environment_templates.h"

#include "tools/templates/room_templates.h"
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
    // Horizontal distance, never negative, so the pitch stays within -90 to 90. A target straight
    // above or below gives 0 here, which atan2 accepts.
    float flat = std::sqrt(dx * dx + dz * dz);
    // dy is negated so that a target below the camera gives a positive pitch, and yaw 0 faces +z.
    // From (0, 5.5, -10) to (0, 0.3, 0.3), dy is -5.2 and flat 10.3, so the pitch is about 26.8
    // and the yaw 0.
    return Json::array({std::atan2(-dy, flat) * kRadToDeg, std::atan2(dx, dz) * kRadToDeg, 0});
}

// Only the resulting rotation is stored, not the target, so a viewpoint that moves must get its
// angles computed again from here.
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

        appendRoom(env, materials, contentDir, recipe.filename().string() + ": environment \"" + name + "\"", children);

        // Every viewpoint but the close-up stands high enough over the machine to see the drums
        // past the hopper's rim, some 15 m away so that the whole machine fits a portrait phone's
        // width, and looks some ten degrees above the machine, which then sits low on the screen
        // above the tray: the upper part of the view, behind the top bar, shows the room above
        // its furniture. The tray's throws are tuned to these: its drag plane (the play canvas)
        // faces the camera at 3.25 m.
        Json angles = object("Camera Angles", Json::array({component("CameraAngles")}),
                             Json::array({viewpoint("Viewpoint Front", Json::array({0, 11.82, -9.03}),
                                                    Json::array({0, 3.29, 0.78})),
                                          viewpoint("Viewpoint Side", Json::array({7.05, 11.87, -6.85}),
                                                    Json::array({0.43, 2.84, -0.23})),
                                          viewpoint("Viewpoint Zoom", Json::array({0, 6.5, -2.6}),
                                                    Json::array({0, 0, 0.2})),
                                          viewpoint("Viewpoint High", Json::array({-3.76, 11.82, -7.87}),
                                                    Json::array({-0.23, 1.86, -0.3}))}));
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
