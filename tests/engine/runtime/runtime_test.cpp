/*
 * Runs the whole runtime on a small project in a temporary folder and checks what a run leaves
 * behind: its result, the dump, the saved preferences, the log and the error box. The fixture
 * writes the project and fills options_, which a test can change before it builds a Runtime from
 * them. Two components report from inside the scene: one writes to the preference store when it
 * wakes, the other records every update in a static list. The type registry, the log's problems
 * and that list belong to the process and not to a test, so leftovers have to be cleared before
 * they are checked.
 */
#include "tests/engine/platform/platform_test_support.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/script.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/iso8601.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

using platformtest::readFile;
using platformtest::writeFile;

namespace {

// Counts its loads in the store under the local date, as a start sequence would.
class OpenCounter : public engine::Component {
public:
    // Runs once for each load of the scene, so the number under the key is the number of loads on
    // that local date with that version. A key looks like open_count_2024/05/31_ followed by the
    // version.
    void awake() override {
        auto& e = engine();
        std::string key = "open_count_" + e.service<engine::Clock>()->localNow().format("yyyy/MM/dd") + "_" +
                          e.service<engine::DeviceInfo>()->applicationVersion();
        auto* prefs = e.service<engine::PreferenceStore>();
        // A missing key reads as 0, so the first load stores 1.
        prefs->setInt(key, prefs->getInt(key) + 1);
        // Also leaves a trace that the launch configuration arrived. The value is never empty
        // without a configured store, since it falls back to "build", and the window test uses
        // this to tell that the scene did not load.
        prefs->setString("store", e.service<engine::LaunchConfig>()->store.value_or("build"));
    }
};

// Each update: the frame, its touches and what another reader of the store file sees of the
// value written in the previous update.
class FrameWitness : public engine::Component {
public:
    // Static because the runtime creates the component from its registered type, and the test has
    // no pointer to it. The test clears the list and sets the file before the run.
    static inline std::vector<std::string> seen;
    static inline std::filesystem::path storeFile;
    void update() override {
        auto& e = engine();
        std::string line = std::to_string(e.time().frameCount()) + ":";
        for (const auto& touch : engine::Input::of(e)->touches()) line += " " + std::string(engine::touchPhaseName(touch.phase));
        // Opens the file a second time instead of asking the engine's own store, so it sees only
        // what has really been written to disk.
        auto other = engine::PreferenceStore::open(storeFile);
        line += " committed=" + std::to_string(other->getInt("frame"));
        seen.push_back(line);
        // Comes after the read, so each line reports the number stored by the update before it.
        e.service<engine::PreferenceStore>()->setInt("frame", int(e.time().frameCount()));
    }
};

class RuntimeRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests provoke errors on purpose, so the echo is off while they run; TearDown()
        // turns it on again for the tests that follow.
        engine::log::setEcho(false);
        // Problems logged by earlier tests would otherwise show up in the checks of this one.
        engine::log::clearProblems();
        engine::TypeRegistry::global().add<OpenCounter>("OpenCounter");
        engine::TypeRegistry::global().add<FrameWitness>("FrameWitness");
        writeFile(folder_ / "content/project.json", R"({"layers": {"Platform": 9}, "firstScene": "Start"})");
        writeFile(folder_ / "content/scenes/Start.json",
                  R"({"objects": [{"name": "Menu", "components": [{"type": "OpenCounter"}]}]})");
        options_.display = engine::Display::Headless;
        options_.contentFolder = folder_ / "content";
        options_.dataFolder = folder_ / "data";
        options_.services.ui = false;  // the content has no fonts
    }
    void TearDown() override { engine::log::setEcho(true); }

    platformtest::TempFolder folder_;
    // Runtimes built from the same options share one data folder, which is how a second run finds
    // what the first one saved.
    engine::RuntimeOptions options_;
};

TEST_F(RuntimeRunTest, HeadlessRunWithFixedClockConfigAndDump) {
    std::string error;
    ASSERT_TRUE(engine::parseLaunchConfig(R"({"store": "amazon", "android_key": "0123456789abcdef"})", options_.config,
                                          error));
    // Half a second before midnight UTC, so the date in the counter's key depends on when the
    // scene wakes and on the system's time zone. An offset of one minute or more already moves it
    // to 1 June.
    options_.clockStart = engine::parseIso8601("2024-05-31T23:59:59.500Z");
    options_.deviceId = "device-1";
    engine::RuntimeRun run;
    run.frames = 120;
    run.dumpFile = folder_ / "out.json";

    engine::Runtime runtime(options_);
    // The name comes from the project file; "Unused" would appear only if the project named none.
    run.firstScene = runtime.projectFirstScene("Unused");
    EXPECT_EQ(run.firstScene, "Start");
    EXPECT_EQ(runtime.engine().service<engine::DeviceInfo>()->uniqueIdentifier(), "device-1");
    auto result = runtime.run(run);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(result.frames, 120);

    auto dump = engine::Json::parse(readFile(folder_ / "out.json"));
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_EQ(dump["scenes"], engine::Json::array({"Start"}));
    EXPECT_EQ(dump["objects"][0]["name"], "Menu");
    EXPECT_EQ(dump["prefs"]["store"], "amazon");
    EXPECT_EQ(dump["log"], engine::Json::array());
    // The clock stood at the fixed start while the scene woke (UTC date; the zone is the system's).
    const std::string local = runtime.engine().service<engine::Clock>()->zone().offsetMinutesAt(
                                  *options_.clockStart) >= 1 ? "2024/06/01" : "2024/05/31";
    // The two literals next to each other are joined by the compiler before the addition, so the
    // version follows the underscore.
    EXPECT_EQ(dump["prefs"]["open_count_" + local + "_" SHREDDER_PROJECT_VERSION], 1);
    // Nothing of the key reaches the log.
    for (const auto& line : engine::log::problems()) EXPECT_EQ(line.text.find("0123456789abcdef"), std::string::npos);

    // The store was committed: a second run counts on.
    engine::Runtime again(options_);
    // options_ still holds the same fixed start, so this run uses the same key and raises it from
    // 1 to 2.
    again.run({.firstScene = "Start", .frames = 1});
    // Read from the file and not from the running engine, so that only committed values count.
    auto prefs = engine::PreferenceStore::open(folder_ / "data" / engine::kPreferenceFileName);
    EXPECT_EQ(prefs->getInt("open_count_" + local + "_" SHREDDER_PROJECT_VERSION), 2);
}

// The frame order: script steps, then input, then the scene's update; the store commits at
// the end of the frame.
TEST_F(RuntimeRunTest, ScriptedTouchesReachTheSceneInTheirFrameAndWritesCommitAtItsEnd) {
    writeFile(folder_ / "content/scenes/Witness.json", R"({"objects": [{"name": "W", "components": [{"type": "FrameWitness"}]}]})");
    std::string error;
    // The script waits out frame 1 and taps in frame 2; the touch ends in frame 3.
    options_.script = engine::parseScript(R"([{"wait_frames": 1}, {"tap": [10, 20]}])", error);
    ASSERT_TRUE(options_.script) << error;
    FrameWitness::seen.clear();
    FrameWitness::storeFile = folder_ / "data" / engine::kPreferenceFileName;
    engine::Runtime runtime(options_);
    // No frame count is given, so the run lasts as long as the script, which makes exactly three
    // updates.
    auto result = runtime.run({.firstScene = "Witness"});
    EXPECT_EQ(result.exitCode, 0) << result.message;
    // The committed number is always one frame behind: frame 1 finds nothing and reads 0, and
    // frame 2 reads the 1 that was written to disk at the end of frame 1.
    EXPECT_EQ(FrameWitness::seen, (std::vector<std::string>{"1: committed=0", "2: began committed=1",
                                                            "3: ended committed=2"}));
}

TEST_F(RuntimeRunTest, TheProjectNamesTheFirstScene) {
    struct Case { const char* project; const char* expected; };
    const Case cases[] = {
        {R"({"firstScene": "Start"})", "Start"},
        {R"({"layers": {}})", "Fallback"},      // not named
        {R"({"firstScene": 3})", "Fallback"},   // not a name
        {"not json", "Fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        // Replaces the project file before the Runtime is built, so each case starts with its own.
        // Even a file that is not JSON must not stop the runtime from being built.
        writeFile(folder_ / "content/project.json", c.project);
        engine::Runtime runtime(options_);
        EXPECT_EQ(runtime.projectFirstScene("Fallback"), c.expected);
    }
}

TEST_F(RuntimeRunTest, MissingFirstSceneEndsWithExitCodeOne) {
    engine::Runtime runtime(options_);
    // The runtime itself builds without trouble; the missing scene is found only when the run
    // starts, and the message has to name it.
    auto result = runtime.run({.firstScene = "Nowhere"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("Nowhere"), std::string::npos);
}

// A window that was asked for and cannot be opened ends the run at once, naming the cause,
// instead of running on unseen.
TEST_F(RuntimeRunTest, AWindowThatCannotOpenEndsTheRunWithExitCodeFour) {
    ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    options_.display = engine::Display::Window;
    options_.services.audio = false;
    // The window is opened in the constructor, so the impossible driver name is needed only around
    // this line. It is removed straight after, so that later tests in the same process can open a
    // window.
    engine::Runtime runtime(options_);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(runtime.window(), nullptr);
    EXPECT_NE(runtime.windowError().find("no-such-video-driver"), std::string::npos) << runtime.windowError();
    auto result = runtime.run({.firstScene = "Start", .frames = 60});
    EXPECT_EQ(result.exitCode, 4);
    // Sixty frames were asked for, but the run stops before the first.
    EXPECT_EQ(result.frames, 0);
    EXPECT_NE(result.message.find(runtime.windowError()), std::string::npos) << result.message;
    ASSERT_FALSE(engine::log::problems().empty());
    EXPECT_NE(engine::log::problems().back().text.find(runtime.windowError()), std::string::npos);
    auto prefs = engine::PreferenceStore::open(folder_ / "data" / engine::kPreferenceFileName);
    // OpenCounter stores a name that is not empty as soon as the Start scene wakes, so an empty
    // value means the scene was never loaded.
    EXPECT_TRUE(prefs->getString("store", "").empty()) << "the first scene was loaded";
}

// A player who started the game from a menu sees the game's own text in the box, else the English
// message; automated runs show no box. The message of the run names the cause either way.
TEST_F(RuntimeRunTest, AWindowThatCannotOpenShowsTheGivenTextInTheBox) {
    struct Case {
        const char* name;
        std::optional<std::string> given;  // what windowErrorText returns; absent: no callback
        // Without a frame count the run counts as started by a player; with one it is automated
        // and must not stop at a box that nobody will close.
        std::optional<int64_t> frames;
        bool boxShowsGiven;  // else the run's message, when there is a box
    };
    const Case cases[] = {
        {"given text", std::string("Le jeu ne peut pas ouvrir sa fenêtre."), std::nullopt, true},
        {"no callback", std::nullopt, std::nullopt, false},
        {"empty text", std::string(), std::nullopt, false},
        {"automated run", std::string("unused"), 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> boxes;
        int asked = 0;
        bool hadStore = false;
        // Each case changes its own copy, so a callback set for one case does not carry over to
        // the next.
        engine::RuntimeOptions options = options_;
        options.display = engine::Display::Window;
        options.services.audio = false;
        options.window.title = "Game Name";
        // Records the box instead of showing it. The lambda refers to local variables declared
        // before the runtime, which therefore outlive it.
        options.errorBox = [&](const std::string& title, const std::string& message) {
            boxes.emplace_back(title, message);
        };
        if (c.given)
            options.windowErrorText = [&](engine::Engine& engine) {
                ++asked;
                // Asks for the store while the text is being made, which shows that the services
                // already exist although the window failed.
                hadStore = engine.service<engine::PreferenceStore>() != nullptr;
                return *c.given;
            };
        ::setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
        engine::Runtime runtime(options);
        ::unsetenv("SDL_VIDEODRIVER");
        auto result = runtime.run({.firstScene = "Start", .frames = c.frames});
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_NE(result.message.find(runtime.windowError()), std::string::npos) << result.message;
        if (c.frames) {
            EXPECT_TRUE(boxes.empty());
            // An automated run does not even ask for the text.
            EXPECT_EQ(asked, 0);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, "Game Name");
        // An empty text counts as no text: the callback is still asked once, but the box shows the
        // message of the run.
        EXPECT_EQ(boxes[0].second, c.boxShowsGiven ? *c.given : result.message);
        EXPECT_EQ(asked, c.given ? 1 : 0);
        if (c.given) {
            EXPECT_TRUE(hadStore) << "the text is made with the platform services";
        }
    }
}

TEST_F(RuntimeRunTest, ThePhysicsWorldHasTheCollisionOptions) {
    options_.collision = engine::CollisionOptions::unoptimized();
    // Changed after the preset on purpose, so the test sees both the preset's switches and a
    // single altered value arrive in the physics world.
    options_.collision.maxHullPoints = 12;
    engine::Runtime runtime(options_);
    const engine::CollisionOptions& set = engine::PhysicsWorld::of(runtime.engine())->collisionOptions();
    EXPECT_FALSE(set.skipUnheardTriggers);
    EXPECT_EQ(set.maxHullPoints, 12);
    EXPECT_FALSE(set.plainSingleShapes);
    EXPECT_FALSE(set.simpleDebrisPairs);
}

}  // namespace
