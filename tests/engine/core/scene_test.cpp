/*
 * These tests load scene files and check the resulting objects. A switch requested during a frame
 * waits until its end, while loadSceneNow acts inside the call. A file with an error is rejected
 * as a whole, with a logged line that names the file and the JSON path, and the current scene
 * stays. Further cases cover template copies with overrides and named layers, and the JSON dump of
 * the loaded objects.
 */
#include "core_test_support.h"

#include "engine/core/dump.h"
#include "engine/core/layers.h"

using namespace engine;
using coretest::calls;
using coretest::callsWith;
using coretest::Probe;

namespace {

class Scenes : public coretest::CoreTest {};

// Requests the switch in update and notes the active scene's name in lateUpdate, which shows
// whether the switch happened between the two phases.
class SceneSwitcher : public Component {
public:
    std::string seenInLate;
    void update() override { engine().loadScene("B"); }
    void lateUpdate() override { seenInLate = engine().activeScene()->name(); }
};

TEST_F(Scenes, SwitchHappensAtTheEndOfTheFrame) {
    writeScene("A", R"({"objects": [{"name": "InA", "components": [{"type": "Probe", "fields": {"label": "a"}}]}]})");
    writeScene("B", R"({"objects": [{"name": "InB", "components": [{"type": "Probe", "fields": {"label": "b"}}]}]})");
    ASSERT_TRUE(eng().loadSceneNow("A"));
    auto switcher = eng().find("InA")->addComponent<SceneSwitcher>();
    calls().clear();
    eng().frame(0.01f);
    // The switcher was destroyed together with scene A, but the handle keeps its memory, so the
    // name noted during the frame can still be read.
    EXPECT_EQ(switcher->seenInLate, "A");
    EXPECT_EQ(eng().activeScene()->name(), "B");
    EXPECT_FALSE(eng().find("InA"));
    EXPECT_TRUE(eng().find("InB"));
    // Old scene torn down before the new one wakes.
    EXPECT_EQ(callsWith(".on"), (std::vector<std::string>{"a.onDisable", "a.onDestroy", "b.onEnable"}));
}

TEST_F(Scenes, BadFilesFailWithFileAndPathAndChangeNothing) {
    writeScene("Good", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(eng().loadSceneNow("Good"));
    struct Case { const char* text; const char* expected; };
    // Each case pairs a broken file with a fragment of the expected message. The misspelt "lable"
    // is deliberate: an unknown field is an error and is not skipped. The nested cases check that
    // the path follows children and components by index.
    const Case cases[] = {
        {R"({"objects": [ {"name": )", "not valid JSON"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})",
         "$.objects[0].components[0].type: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"lable": "x"}}]}]})",
         "$.objects[0].components[0].fields.lable: unknown field of Probe"},
        {R"({"objects": [{"name": "X", "components": [{"type": "Probe", "fields": {"target": {"ref": "ghost"}}}]}]})",
         "$.objects[0].components[0].fields.target: unknown reference \"ghost\""},
        {R"({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Probe", "fields": {"counter": "many"}}]}]}]})",
         "$.objects[0].children[0].components[0].fields.counter: expected an integer"},
        {R"({"objects": [{"name": "X", "layer": "NoSuchLayer"}]})", "$.objects[0].layer: unknown layer"},
        {R"({"objects": [{"template": "Missing/Thing"}]})", "$.objects[0].template: template not found"},
    };
    log::setEcho(false);
    for (const Case& c : cases) {
        writeScene("Bad", c.text);
        // Clearing for each case makes sure that the last problem read below comes from this file
        // and not from the one before.
        log::clearProblems();
        EXPECT_FALSE(eng().loadSceneNow("Bad")) << c.text;
        ASSERT_FALSE(log::problems().empty());
        const std::string& line = log::problems().back().text;
        EXPECT_NE(line.find("Bad.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_EQ(eng().activeScene()->name(), "Good");
    }
    log::setEcho(true);
    // Several of the bad files contain valid Probe components, yet none of them woke, so errors
    // are found before any awake runs.
    EXPECT_TRUE(calls().empty());
}

TEST_F(Scenes, TemplateCopiesWithOverridesAndLayers) {
    writeFile("project.json", R"({"layers": {"Platform": 9}})");
    // SetUp set this root before project.json existed; setting it again lets the engine take in
    // the layer names, which the template below depends on.
    eng().setContentRoot(root_);
    writeFile("Items/Ball.json", R"({"name": "Ball", "layer": "Platform",
      "components": [{"type": "Probe", "fields": {"label": "ball", "counter": 1}}]})");
    writeScene("T", R"({"objects": [
      {"template": "Items/Ball", "id": "b1", "name": "Ball A", "transform": {"position": [1, 0, 0]},
       "overrides": {"Probe": {"counter": 5}}},
      {"name": "Holder", "components": [{"type": "Probe", "fields": {"label": "holder", "target": {"ref": "b1"},
                                                                   "peer": {"template": "Items/Ball"}}}]}
    ]})");
    ASSERT_TRUE(eng().loadSceneNow("T"));
    auto ball = eng().find("Ball A");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->layer(), 9);
    // The template file says 1 and the scene's override says 5; the override wins for this copy.
    EXPECT_EQ(ball->getComponent<Probe>()->counter, 5);
    EXPECT_EQ(ball->transform().position(), (Vector3{1, 0, 0}));
    auto holder = eng().find("Holder")->getComponent<Probe>();
    // The reference uses the id "b1" from the scene file, not the object's name "Ball A".
    EXPECT_TRUE(holder->target == ball);
    // A template reference points at the template itself, which never wakes.
    ASSERT_TRUE(holder->peer);
    EXPECT_TRUE(holder->peer->object()->isTemplate());
    // A mask has one bit for each layer number, so layer 9 alone gives 1 shifted left by 9, which
    // is 512.
    EXPECT_EQ(Layers::mask({"Platform"}), 1u << 9);
    // The layer table is static and outlives this test's engine, so without the reset "Platform"
    // would still be known to later tests in the same process.
    Layers::resetToBuiltIns();
}

TEST_F(Scenes, DumpListsObjectsAndRegisteredFields) {
    writeScene("D", R"({"objects": [{"name": "Root", "transform": {"position": [0, 2, 0]},
      "components": [{"type": "Probe", "fields": {"label": "root", "counter": 3}}],
      "children": [{"name": "Kid", "active": false}]}]})");
    ASSERT_TRUE(eng().loadSceneNow("D"));
    Json dump = dumpScenes(eng());
    EXPECT_EQ(dump["scenes"], Json::array({"D"}));
    const Json& root = dump["objects"][0];
    EXPECT_EQ(root["path"], "Root");
    EXPECT_EQ(root["position"], Json::array({0.0, 2.0, 0.0}));
    // Components are keyed by their registered type name and fields by their registered field
    // name, so only what registerProbe lists can be expected here.
    EXPECT_EQ(root["components"]["Probe"]["counter"], 3);
    // The path joins the names from the root down with slashes, the same form that Transform::find
    // accepts below its own object.
    EXPECT_EQ(root["children"][0]["path"], "Root/Kid");
    // Inactive objects are listed too, with their flag, although find by name would not return
    // them.
    EXPECT_EQ(root["children"][0]["active"], false);
}

}  // namespace
