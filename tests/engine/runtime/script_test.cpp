/*
 * Runs small JSON scripts through a real runtime and checks what comes out: touches, typed text,
 * dumps, the exit code, the message and the number of frames. A test hands its script to the
 * fixture's run(), which parses it, rebuilds the runtime with the steps, attaches recording sinks
 * and then runs from the scene "First". The touch sink stores each touch with its frame number in
 * a list that a component inside the scene reads back, so a test can tell that the scene saw the
 * touch in that very frame. The last tests use the runner and the parser directly, for screen
 * points and for the wording of parse errors.
 */
#include "tests/engine/platform/platform_test_support.h"

#include "engine/core/dump.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/runtime/run_loop.h"
#include "engine/runtime/script_runner.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

using engine::ScriptedTouch;
using engine::ScriptedTouchPhase;
using platformtest::readFile;

namespace {

// What the runner emitted, with the frame it was emitted in.
struct Emitted {
    int64_t frame;
    ScriptedTouch touch;
};
// A function-level static, because the scene creates TouchProbe from its type name and the fixture
// has no chance to hand it a reference. The list outlives a single test, so SetUp clears it.
std::vector<Emitted>& emitted() {
    static std::vector<Emitted> list;
    return list;
}

// What the probe saw; kept after the run has destroyed the scene.
std::vector<std::string>& seenByScene() {
    static std::vector<std::string> list;
    return list;
}

// Sees in its update the touches of its frame (the scene side of scripted input).
class TouchProbe : public engine::Component {
public:
    // Matches on the current frame number, so a touch counts only if the runner emitted it before
    // this update in the same frame. One emitted later would find the frame count already moved on
    // and would be absent from the seen list. Coordinates are cut to whole numbers to keep the
    // expected strings short.
    void update() override {
        for (const Emitted& e : emitted())
            if (e.frame == engine().time().frameCount())
                seenByScene().push_back(std::to_string(e.frame) + ":" + engine::scriptedTouchPhaseName(e.touch.phase) + "@" +
                               std::to_string(int(e.touch.position.x)) + "," + std::to_string(int(e.touch.position.y)));
    }
};

// A UI-like object that reports its rectangle on screen.
class ScreenBox : public engine::Component {
public:
    ScreenBox() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    float x = 100, y = 200, width = 50, height = 40;
    // The screen_rect entry is what gives an object a point to tap: the centre of x, y, width,
    // height. With the defaults that is 100 + 50 / 2 = 125 and 200 + 40 / 2 = 220, the "125,220"
    // expected below.
    void describeForDump(engine::DumpEntry& entry) const override {
        entry.json["screen_rect"] = {x, y, width, height};
    }
};

// A runtime with the engine core alone whose script's touches are recorded instead of
// reaching an input service.
class ScriptTest : public testsupport::RuntimeTest {
protected:
    // A test that needs a service switches it on in options() before it calls run(), which builds
    // the runtime anew.
    void configure(engine::RuntimeOptions& options) override { options.services = engine::RuntimeServices::none(); }
    void SetUp() override {
        engine::log::setEcho(false);
        engine::TypeRegistry::global().add<TouchProbe>("TouchProbe");
        engine::TypeRegistry::global().add<ScreenBox>("ScreenBox").field("x", &ScreenBox::x).field("y", &ScreenBox::y);
        emitted().clear();
        seenByScene().clear();
        RuntimeTest::SetUp();
        // The order matters: the dump test reaches Play as objects[1], children[0]. Hidden has a
        // rectangle but is inactive, and Label is active but has no rectangle, so each fails a tap
        // for its own reason.
        writeContent("scenes/First.json", R"({"objects": [
            {"name": "Probe", "components": [{"type": "TouchProbe"}]},
            {"name": "Canvas", "children": [
                {"name": "Play", "components": [{"type": "ScreenBox"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "ScreenBox"}]},
                {"name": "Label"}]}]})");
        writeContent("scenes/Other.json", R"({"objects": [{"name": "Elsewhere"}]})");
    }
    void TearDown() override {
        // The echo comes back on only after the base has torn down, so messages logged during
        // teardown stay quiet too.
        RuntimeTest::TearDown();
        engine::log::setEcho(true);
    }

    // A new runtime runs the script from the scene "First".
    engine::RunResult run(const std::string& script, std::optional<int64_t> frames = std::nullopt) {
        // The order of steps is fixed: the script must be in the options before restart() builds
        // the runtime from them, and the sinks must be set after it, since they belong to the new
        // runtime's script runner.
        std::string error;
        auto steps = engine::parseScript(script, error);
        EXPECT_TRUE(steps.has_value()) << error;
        // A script that does not parse has already failed the expectation above; the empty list
        // merely lets the run continue without dereferencing an empty optional.
        options().script = steps.value_or(std::vector<engine::ScriptStep>{});
        restart();
        runtime().script()->setTouchSink([this](const ScriptedTouch& t) {
            emitted().push_back({eng().time().frameCount(), t});
        });
        runtime().script()->setTextSink([this](const std::string& text) {
            typed_.push_back(std::to_string(eng().time().frameCount()) + ":" + text);
        });
        if (beforeRun_) beforeRun_();
        // Without a frame limit it is the script that ends the run, by finishing or by a failing
        // step.
        return runtime().run({.firstScene = "First", .frames = frames});
    }

    // Entries read "frame:text". Being a member, the list starts empty for each test but keeps
    // growing over several run() calls within one.
    std::vector<std::string> typed_;
    std::function<void()> beforeRun_;  // after the new runtime is built, before its run
};

TEST_F(ScriptTest, TouchesTapsDragsAndObjectTapsReachTheSceneFrameByFrame) {
    const std::string mid = (folder() / "mid.json").string();
    // A tap takes two frames, began and ended. A drag takes its "frames" plus two: began at the
    // start, evenly spaced moves, ended at the goal. From [0, 0] to [30, 60] in 3 frames the moves
    // are at 10,20, then 20,40, then 30,60.
    auto result = run(R"([
        {"tap": [10, 20]},
        {"drag": {"from": [0, 0], "to": [30, 60], "frames": 3}},
        {"tap_object": "Canvas/Play"},
        {"drag": {"from": "Canvas/Play", "to": [0, 0], "frames": 1}},
        {"wait_frames": 2},
        {"dump": ")" + mid + R"("},
        {"touch": {"phase": "canceled", "x": 5, "y": 6}}
    ])");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(result.frames, 15);  // the run ends with the frame of the last step
    EXPECT_EQ(seenByScene(), (std::vector<std::string>{
                                 "1:began@10,20", "2:ended@10,20",
                                 "3:began@0,0", "4:moved@10,20", "5:moved@20,40", "6:moved@30,60", "7:ended@30,60",
                                 "8:began@125,220", "9:ended@125,220",
                                 "10:began@125,220", "11:moved@0,0", "12:ended@0,0",
                                 "15:canceled@5,6"}));
    auto dump = engine::Json::parse(readFile(mid));
    // Tap 1-2, drag 3-7, object tap 8-9, second drag 10-12 and the wait 13-14. The dump uses no
    // frame of its own, so it shows frame 14 and the canceled touch follows in 15.
    EXPECT_EQ(dump["frame"], 14);
    EXPECT_EQ(dump["scenes"], engine::Json::array({"First"}));
    EXPECT_EQ(dump["objects"][1]["children"][0]["screen_rect"], engine::Json::array({100, 200, 50, 40}));
}

TEST_F(ScriptTest, TypedTextArrivesInItsOwnFrame) {
    auto result = run(R"([{"wait_frames": 2}, {"type_text": "Hej då"}, {"tap": [1, 2]}])");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    // Two frames of waiting, one for the text and two for the tap.
    EXPECT_EQ(result.frames, 5);
    EXPECT_EQ(typed_, std::vector<std::string>{"3:Hej då"});
}

TEST_F(ScriptTest, WaitRequestsEndsWhenTheRequestsAreDoneAndFailsWhenTheyOutlastItsLimit) {
    // Must be set before run(), whose restart builds the services from these options.
    options().services.platform = true;  // the HTTP client
    platformtest::LocalHttpServer server;
    std::shared_ptr<const engine::HttpResponse> echoed, hanging;

    // The request is sent after the runtime is built but before its first frame, so the first step
    // already finds it under way. The 60 is a limit, not a duration: the step ends as soon as the
    // request is done.
    beforeRun_ = [&] { echoed = eng().service<engine::HttpClient>()->post(server.url("/echo"), "one", "text/plain"); };
    auto result = run(R"([{"wait_requests": 60}, {"wait_frames": 1}])");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_TRUE(echoed->succeeded());

    beforeRun_ = [&] { hanging = eng().service<engine::HttpClient>()->get(server.url("/hang"), 600); };
    result = run(R"([{"wait_frames": 1}, {"wait_requests": 0.05}])");
    // A script step that fails while running gives exit code 3, as the cases further down also
    // show.
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.message, "Script step 2 (wait_requests 0.05): 1 request(s) still under way after 0.05 s");
    EXPECT_FALSE(hanging->succeeded());
}

TEST_F(ScriptTest, WaitsLoadsAndDumpsBetweenFrames) {
    const std::string after = (folder() / "after.json").string();
    auto result = run(R"([{"wait_seconds": 0.5}, {"load_scene": "Other"}, {"dump": ")" + after +
                      R"("}, {"wait_frames": 0}])");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    // Loading, dumping and waiting for 0 frames add nothing to the 30 frames, so the dump shows
    // frame 30 as well.
    EXPECT_EQ(result.frames, 30);  // half a second of 1/60 s frames
    auto dump = engine::Json::parse(readFile(after));
    EXPECT_EQ(dump["frame"], 30);
    // The loaded scene has replaced "First" rather than joined it.
    EXPECT_EQ(dump["scenes"], engine::Json::array({"Other"}));
    EXPECT_EQ(dump["objects"][0]["name"], "Elsewhere");
}

TEST_F(ScriptTest, StepsThatNameWhatIsNotThereFailTheRunNamingTheStep) {
    struct Case {
        const char* script;
        const char* message;
        int64_t frames;  // run before the failing step
    };
    // Steps in these messages count from 1, unlike the parser's "$[0]". The drag case fails at its
    // goal with 0 frames run, which shows that both ends are looked up before the first touch goes
    // out.
    const Case cases[] = {
        {R"([{"wait_frames": 1}, {"tap_object": "Canvas/Nope"}])",
         R"(Script step 2 (tap_object "Canvas/Nope"): no object "Canvas/Nope" in the loaded scenes)", 1},
        {R"([{"tap_object": "Canvas/Hidden"}])", R"(Script step 1 (tap_object "Canvas/Hidden"): object "Canvas/Hidden" is not active)", 0},
        {R"([{"tap_object": "Canvas/Label"}])", R"(Script step 1 (tap_object "Canvas/Label"): object "Canvas/Label" has no point on the screen)", 0},
        {R"([{"drag": {"from": [0, 0], "to": "Canvas/Hidden", "frames": 2}}])",
         R"(Script step 1 (drag [0,0] to "Canvas/Hidden"): object "Canvas/Hidden" is not active)", 0},
        {R"([{"load_scene": "Nowhere"}])", R"(Script step 1 (load_scene "Nowhere"): no scene "Nowhere")", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        auto result = run(c.script);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(result.frames, c.frames);
    }
}

TEST_F(ScriptTest, WorldObjectsAreTappedAtTheirProjectedPoint) {
    std::string error;
    auto steps = engine::parseScript(R"([{"tap_object": "Canvas/Label"}])", error);
    // Uses the runtime from SetUp without running it; the parsed step only serves to construct a
    // runner.
    ASSERT_TRUE(eng().loadSceneNow("First"));
    engine::ScriptRunner runner(eng(), *steps, {});
    // This projection drops z and shifts by (1, 2), so the position (10, 20, 30) gives (11, 22).
    // Label needs it because it has no screen rectangle.
    runner.setWorldToScreen([](const engine::Vector3& p) { return engine::Vector2{p.x + 1, p.y + 2}; });
    eng().find("Canvas/Label")->transform().setPosition({10, 20, 30});
    EXPECT_EQ(runner.screenPointOf(*eng().find("Canvas/Label")), (engine::Vector2{11, 22}));
    // A screen rectangle wins over the projection.
    EXPECT_EQ(runner.screenPointOf(*eng().find("Canvas/Play")), (engine::Vector2{125, 220}));
}

TEST_F(ScriptTest, FrameLimitEndsTheRunBeforeTheScript) {
    auto result = run(R"([{"wait_frames": 100}, {"tap": [1, 1]}])", 5);
    // Reaching the frame limit is a normal end, not a failed script, even though the wait still
    // had 95 frames to go and the tap was never emitted.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.frames, 5);
    EXPECT_FALSE(runtime().script()->finished());
    EXPECT_TRUE(emitted().empty());
}

TEST(ScriptParse, MalformedStepsAreRefusedWithTheirIndex) {
    // The index in "$[n]" counts from 0; text that is no array of steps gets a message without
    // one. Several cases sit right at a limit: wait_frames refuses -1 but takes 0, drag.frames
    // refuses 0 but takes 1.
    const std::pair<const char*, const char*> cases[] = {
        {"{}", "expected a JSON array of steps"},
        {"[{\"wait_frames\": 1", "not valid JSON"},
        {R"([{"jump": 1}])", R"($[0]: unknown step "jump")"},
        {R"([{"wait_frames": 1, "tap": [1, 2]}])", "$[0]: a step is an object with exactly one member"},
        {R"([{"wait_frames": -1}])", "$[0]: wait_frames: expected a whole number of frames, 0 or more"},
        {R"([{"wait_frames": 1}, {"touch": {"phase": "pressed", "x": 1, "y": 2}}])",
         "$[1]: touch.phase: expected began, moved, stationary, ended or canceled"},
        {R"([{"touch": {"phase": "began", "x": 1}}])", "$[0]: touch: expected numbers \"x\" and \"y\""},
        {R"([{"tap": [1]}])", "$[0]: tap: expected [X, Y]"},
        {R"([{"drag": {"from": [0, 0], "to": [1, 1], "frames": 0}}])", "$[0]: drag.frames: expected a whole number, 1 or more"},
        {R"([{"drag": {"from": "", "to": [1, 1], "frames": 1}}])",
         R"($[0]: drag: expected {"from": [X, Y] or PATH, "to": [X, Y] or PATH, "frames": N})"},
        {R"([{"load_scene": "../../etc/passwd"}])", "$[0]: load_scene: expected a scene name"},
        {R"([{"tap_object": ""}])", "$[0]: tap_object: expected an object path"},
        {R"([{"wait_requests": 0}])", "$[0]: wait_requests: expected the longest wait in seconds, more than 0 and at most 3600"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(engine::parseScript(text, error).has_value()) << text;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, expected) << text;
    }
}

}  // namespace
