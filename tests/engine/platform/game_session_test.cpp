/*
 * Runs whole headless game sessions against a small content folder written by the fixture. A
 * session takes LaunchOptions, reads config and script in prepare(), then loads the first scene
 * and plays frames in run() with a host. The OpenCounter component in that scene leaves traces in
 * the preference store, which the tests read back from the dump or from the stored file. prepare()
 * has to succeed before run() is called.
 */
#include "platform_test_support.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/automation/game_session.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/iso8601.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

using platformtest::readFile;
using platformtest::writeFile;

namespace {

// Counts its loads in the store under the local date, as a start sequence would.
class OpenCounter : public engine::Component {
public:
    // Needs the clock, device, preference and launch config services in place before the scene
    // loads. The count for a date and version not seen before starts at 0 and becomes 1; "build"
    // stands in when the config names no store.
    void awake() override {
        auto& e = engine();
        std::string key = "open_count_" + e.service<engine::Clock>()->localNow().format("yyyy/MM/dd") + "_" +
                          e.service<engine::DeviceInfo>()->applicationVersion();
        auto* prefs = e.service<engine::PreferenceStore>();
        prefs->setInt(key, prefs->getInt(key) + 1);
        prefs->setString("store", e.service<engine::LaunchConfig>()->store.value_or("build"));
    }
};

class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEcho(false);
        engine::log::clearProblems();
        // The scene file names the component by this string, so it must be registered before a
        // session loads the scene.
        engine::TypeRegistry::global().add<OpenCounter>("OpenCounter");
        writeFile(folder_ / "content/project.json", R"({"layers": {"Platform": 9}, "firstScene": "Start"})");
        writeFile(folder_ / "content/scenes/Start.json",
                  R"({"objects": [{"name": "Menu", "components": [{"type": "OpenCounter"}]}]})");
        options_.headless = true;
        options_.contentRoot = folder_ / "content";
        options_.dataFolder = folder_ / "data";
        // The project file above names "Start", which must win over this default; no scene called
        // "Unused" exists.
        options_.defaultFirstScene = "Unused";
    }
    void TearDown() override { engine::log::setEcho(true); }

    platformtest::TempFolder folder_;
    engine::LaunchOptions options_;
};

TEST_F(GameSessionTest, HeadlessRunWithFixedClockConfigAndDump) {
    writeFile(folder_ / "config.json", R"({"store": "amazon", "android_key": "0123456789abcdef"})");
    options_.configFile = folder_ / "config.json";
    // Half a second before midnight UTC: if the clock ran on before the scene woke, the date in
    // the key could change.
    options_.utcNow = engine::parseIso8601("2024-05-31T23:59:59.500Z");
    options_.deviceId = "device-1";
    options_.frames = 120;
    options_.dumpFile = folder_ / "out.json";

    engine::GameSession session(options_);
    std::string error;
    ASSERT_TRUE(session.prepare(error)) << error;
    EXPECT_EQ(session.firstScene(), "Start");
    EXPECT_EQ(session.engine().service<engine::DeviceInfo>()->uniqueIdentifier(), "device-1");
    engine::HeadlessHost host;
    auto result = session.run(host);
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_EQ(result.frames, 120);

    auto dump = engine::Json::parse(readFile(folder_ / "out.json"));
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_EQ(dump["scenes"], engine::Json::array({"Start"}));
    EXPECT_EQ(dump["objects"][0]["name"], "Menu");
    EXPECT_EQ(dump["prefs"]["store"], "amazon");
    // An empty log shows that the run raised no problem.
    EXPECT_EQ(dump["log"], engine::Json::array());
    // The clock stood at the fixed start while the scene woke (UTC date; the zone is the system's).
    const std::string local = session.engine().service<engine::Clock>()->zone().offsetMinutesAt(
                                  *options_.utcNow) >= 1 ? "2024/06/01" : "2024/05/31";
    // At an offset of one minute or more, 23:59:59.5 UTC is already 1 June locally; otherwise it
    // is still 31 May. The key holds that date and the version.
    EXPECT_EQ(dump["prefs"]["open_count_" + local + "_" SHREDDER_PROJECT_VERSION], 1);
    // Nothing of the key reaches the log.
    for (const auto& line : engine::log::problems()) EXPECT_EQ(line.text.find("0123456789abcdef"), std::string::npos);

    // The store was committed: a second run counts on.
    options_.frames = 1;
    // The second run needs no dump, and one frame is enough because the counting happens in
    // awake(). The start time is unchanged, so both runs use the same key.
    options_.dumpFile.reset();
    engine::GameSession again(options_);
    ASSERT_TRUE(again.prepare(error));
    engine::HeadlessHost host2;
    again.run(host2);
    // Opens the file in the data folder directly, so the 2 has to have reached the disk and not
    // just a session's memory.
    auto prefs = engine::PreferenceStore::open(folder_ / "data" / engine::kPreferenceFileName);
    EXPECT_EQ(prefs->getInt("open_count_" + local + "_" SHREDDER_PROJECT_VERSION), 2);
}

// The config gives a number where a boolean is needed, or is missing, and the script gives a word
// where coordinates are needed. The message has to name the file and, for the script, the entry:
// $[0] is the first.
TEST_F(GameSessionTest, BadConfigOrScriptIsRefusedBeforeAnythingStarts) {
    writeFile(folder_ / "bad.json", R"({"debug": 1})");
    writeFile(folder_ / "script.json", R"([{"tap": "here"}])");
    struct Case {
        std::optional<std::filesystem::path> config, script;
        std::string expected;
    };
    const Case cases[] = {
        {folder_ / "bad.json", std::nullopt, (folder_ / "bad.json").string() + ": \"debug\": expected true or false"},
        {folder_ / "missing.json", std::nullopt, (folder_ / "missing.json").string() + ": cannot be read"},
        {std::nullopt, folder_ / "script.json", (folder_ / "script.json").string() + ": $[0]: tap: expected [X, Y]"},
    };
    for (const Case& c : cases) {
        // Both options are assigned in each round, so an empty one clears the file of the case
        // before.
        options_.configFile = c.config;
        options_.scriptFile = c.script;
        engine::GameSession session(options_);
        std::string error;
        EXPECT_FALSE(session.prepare(error));
        EXPECT_EQ(error, c.expected);
    }
    // A refused launch must leave no trace: the data folder has not even been created.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "data"));
}

TEST_F(GameSessionTest, MissingFirstSceneEndsWithExitCodeOne) {
    // Replaces the fixture's project file with one that names a scene without a file.
    writeFile(folder_ / "content/project.json", R"({"firstScene": "Nowhere"})");
    engine::GameSession session(options_);
    std::string error;
    // prepare() accepts the name as it is; the absent scene comes to light in run(), as exit code
    // 1 with the name in the message.
    ASSERT_TRUE(session.prepare(error));
    engine::HeadlessHost host;
    auto result = session.run(host);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("Nowhere"), std::string::npos);
}

}  // namespace
