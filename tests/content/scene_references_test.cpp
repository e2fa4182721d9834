// Every scene and template of the build's content folder, shipped and generated, names only
// component types, fields and operations the game registers.
#include "scene_reference_check.h"

#include "game/register_game_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using contentcheck::DataKind;
using engine::Json;

// One field and one operation are enough for the first test. The checker compares names and not
// value types, which is why the scene below can put connections under the float brightness.
class Lamp : public engine::Component {
public:
    float brightness = 1;
    void Toggle() {}
};

// Each problem starts on a new indented line below the failure message; an empty list gives empty
// text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

TEST(SceneReferenceCheck, NamesEveryUnknownTypeFieldAndOperationWithItsPath) {
    // A registry local to the test keeps Candle, Wick and Fan unknown whatever the game registers.
    engine::TypeRegistry registry;
    registry.add<Lamp>("Lamp").field("brightness", &Lamp::brightness).operation("Toggle", &Lamp::Toggle);
    const Json scene = Json::parse(R"({"objects": [
        {"name": "Known", "components": [
            {"type": "Lamp", "fields": {"brightness": 2}},
            {"type": "Lamp", "fields": {"colour": "#FFFFFF"}}]},
        {"name": "Parent", "children": [
            {"name": "Child", "components": [{"type": "Candle"}]},
            {"template": "UI/Lamp", "overrides": {"Lamp": {"brightness": 0, "glow": 1}, "Wick": {"length": 2}}}]},
        {"name": "Switch", "components": [{"type": "Lamp", "fields": {"brightness": {"onClick": [
            {"target": {"ref": "a"}, "component": "Lamp", "operation": "Toggle"},
            {"target": {"ref": "a"}, "component": "Lamp", "operation": "Dim"},
            {"target": {"ref": "a"}, "component": "Fan", "operation": "Spin"}]}}}]}]})");
    // The whole list is compared, so order counts and valid entries must add nothing: the first
    // component of "Known" and the Toggle connection at onClick[0] leave no line.
    EXPECT_EQ(contentcheck::unknownNames(scene, registry, "Test.json"),
              (std::vector<std::string>{
                  "Test.json: $.objects[0].components[1].fields.colour: Lamp has no field \"colour\"",
                  "Test.json: $.objects[1].children[0].components[0].type: unknown component type \"Candle\"",
                  "Test.json: $.objects[1].children[1].overrides.Lamp.glow: Lamp has no field \"glow\"",
                  "Test.json: $.objects[1].children[1].overrides.Wick: unknown component type \"Wick\"",
                  "Test.json: $.objects[2].components[0].fields.brightness.onClick[1].operation: Lamp has no operation "
                  "\"Dim\"",
                  "Test.json: $.objects[2].components[0].fields.brightness.onClick[2].component: unknown component type "
                  "\"Fan\"",
              }));

    // A template is one object; other data names no component.
    const Json lamp = Json::parse(R"({"name": "Lamp", "components": [{"type": "Lamp", "fields": {"watts": 5}}]})");
    // The root of a template is "$" itself, so its paths begin with "$.components" where those of
    // a scene begin with "$.objects[0]".
    EXPECT_EQ(contentcheck::unknownNames(lamp, registry, "UI/Lamp.json"),
              std::vector<std::string>{"UI/Lamp.json: $.components[0].fields.watts: Lamp has no field \"watts\""});
    EXPECT_EQ(contentcheck::kindOf(Json::parse(R"({"shader": "Standard", "colors": {}})")), DataKind::Other);
}

TEST(SceneReferenceCheck, EverySceneAndTemplateOfTheContentNamesOnlyRegisteredTypes) {
    engine::TypeRegistry registry;
    ShredderGame::registerGameTypes(registry);
    const fs::path content = SHREDDER_CONTENT_DIR;
    int scenes = 0, templates = 0;
    // Problems are recorded with non-fatal checks, so one run goes through the whole folder and
    // lists every file that fails.
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string label = fs::relative(entry.path(), content).string();
        std::ifstream in(entry.path());
        // With exceptions turned off, bad JSON comes back as a discarded value. It is reported
        // under the file's label and the walk goes on to the next file.
        const Json data = Json::parse(in, nullptr, false);
        if (data.is_discarded()) {
            ADD_FAILURE() << label << ": not valid JSON";
            continue;
        }
        const DataKind kind = contentcheck::kindOf(data);
        // Data of another kind is left out before the counting, so the totals at the end cover
        // scenes and templates only.
        if (kind == DataKind::Other) continue;
        // The conditional yields the variable itself and not a copy, so the increment reaches
        // whichever counter was chosen.
        ++(kind == DataKind::Scene ? scenes : templates);
        const std::vector<std::string> problems = contentcheck::unknownNames(data, registry, label);
        EXPECT_TRUE(problems.empty()) << joinLines(problems);
    }
    // The consent scene, "Main" and "CrashScene" are generated; the rest are shipped.
    EXPECT_GE(scenes, 6);
    // The lower bounds keep the test from passing on nothing: with an empty content folder, or a
    // kindOf that recognised no file, the loop would find no problem.
    EXPECT_GT(templates, 100);
}

}  // namespace
