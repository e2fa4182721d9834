// The shredder executable end to end: headless runs, dumps and exit codes.
#include "tests/support/run_shredder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <unistd.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Outcome = testsupport::ProcessOutcome;

Outcome runShredder(const std::vector<std::string>& arguments, const std::filesystem::path& logFile) {
    return testsupport::runProcess(SHREDDER_BINARY, arguments, logFile.parent_path(), logFile);
}

// Gives each test a folder of its own for inputs, outputs and the game's data, so no preference
// store carries over from one test to the next.
class ShredderExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep test processes running side by side out of each
        // other's folders.
        folder_ = std::filesystem::temp_directory_path() /
                  ("shredder-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game starts.
    void write(const std::string& name, const std::string& text) const { std::ofstream(folder_ / name) << text; }
    Outcome run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--data-dir", path("data")});
        return runShredder(arguments, folder_ / "output.log");
    }

    std::filesystem::path folder_;
};

TEST_F(ShredderExecutable, HeadlessRunOfTheFirstSceneWritesADump) {
    // The key is there to be searched for in the output further down; change both literals
    // together.
    write("config.json", R"({"store": "apple", "debug": true, "ios_key": "a1e56c97924f97dc"})");
    auto outcome = run({"--headless", "--frames", "120", "--dump", path("out.json"), "--config", path("config.json"),
                        "--utc-now", "2024-03-01T12:00:00Z", "--seed", "7", "--device-id", "ci-device"});
    // Stops here on failure: without a dump the parser would throw and hide the game's output.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    auto dump = nlohmann::json::parse(std::ifstream(path("out.json")));
    EXPECT_EQ(dump["frame"], 120);
    // The localization manager lives on in the scene of objects that survive scene changes.
    EXPECT_EQ(dump["scenes"], nlohmann::json::array({"Consent", "DontDestroyOnLoad"}));
    ASSERT_TRUE(dump["objects"].is_array());
    EXPECT_FALSE(dump["objects"].empty());
    EXPECT_TRUE(dump["prefs"].is_object());
    EXPECT_EQ(dump["log"], nlohmann::json::array());
    EXPECT_EQ(outcome.output.find("a1e56c97924f97dc"), std::string::npos) << "a key reached the log";
    EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "prefs.sqlite"));
}

TEST_F(ShredderExecutable, WindowFlagSetsTheScreenSize) {
    auto outcome = run({"--headless", "--window", "1280x720", "--frames", "2", "--screenshot", path("shot.png")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    // A PNG's size: big-endian width and height after the signature and the IHDR header.
    std::ifstream png(path("shot.png"), std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // The signature takes 8 bytes, the IHDR length and type 4 each, so the width starts at 16 and
    // the height at 20. 1280 is stored as 00 00 05 00, and 5 << 8 gives 1280. Bytes missing from a
    // short file stay 0 and fail the comparison; unsigned char keeps bytes such as the D0 in 720
    // from turning negative.
    auto word = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(word(16), 1280);
    EXPECT_EQ(word(20), 720);
}

TEST_F(ShredderExecutable, ScriptTapsUiAndWorldObjectsAndEndsAfterItsLastStep) {
    write("script.json", R"([{"load_scene": "Sandbox"}, {"wait_frames": 3}, {"tap_object": "Canvas/Menu/Play"}, {"tap_object": "Crate"},
                             {"dump": ")" + path("mid.json") + R"("}])");
    auto outcome = run({"--headless", "--script", path("script.json"), "--dump", path("end.json")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(path("mid.json")))["frame"], 7);
    auto end = nlohmann::json::parse(std::ifstream(path("end.json")));
    // The same frame as the script's own dump: with no --frames given, the run ended at its last
    // step.
    EXPECT_EQ(end["frame"], 7);
    EXPECT_EQ(end["log"], nlohmann::json::array());
}

// Started for a window that cannot be opened, the game says why and ends instead of running unseen.
TEST_F(ShredderExecutable, AWindowThatCannotOpenEndsTheGameWithExitCodeFour) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    // The optional tells an unset variable from an empty one, and the text is copied because
    // getenv's pointer may not survive the setenv calls below.
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "ALSOFT_DRIVERS"}) {
        const char* value = std::getenv(name);
        saved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
    }
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    struct Case {
        const char* videoDriver;  // null: SDL picks one
        const char* says;
    };
    // The first case asks for a driver that does not exist and expects its name in the message;
    // the second leaves the choice to SDL with both display variables gone.
    for (const Case& c : {Case{"no-such-video-driver", "no-such-video-driver"}, Case{nullptr, "no display"}}) {
        SCOPED_TRACE(c.says);
        if (c.videoDriver) ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        else ::unsetenv("SDL_VIDEODRIVER");
        // No --headless, so a window is wanted; the frame limit ends the run even where one does
        // open.
        auto outcome = run({"--frames", "600"});
        EXPECT_EQ(outcome.exitCode, 4) << outcome.output;
        EXPECT_NE(outcome.output.find("cannot open its window"), std::string::npos) << outcome.output;
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    }
    // Later tests in this process need the old environment. The loop above uses EXPECT, which
    // carries on after a failure; an ASSERT there would return before this point.
    for (const Saved& s : saved) {
        if (s.value) ::setenv(s.name, s.value->c_str(), 1);
        else ::unsetenv(s.name);
    }
}

TEST_F(ShredderExecutable, ExitCodes) {
    // The message has to name the setting but not show its value, which the loop below looks for
    // in each output.
    write("bad-config.json", R"({"android_key": "SECRETSECRETSECR"})");
    write("bad-script.json", R"([{"wait": 1}])");
    write("missing-object.json", R"([{"load_scene": "Sandbox"}, {"tap_object": "Canvas/Menu/Missing"}])");
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string says;
    };
    // Code 2 marks a refused command line, config or script, 3 a script step that failed while
    // running. Steps count from 1, so the tap after load_scene is step 2. Well-formed values can
    // be refused too: 100x1280 for the window, 0 frames, a frame time of 2.
    const Case cases[] = {
        {{"--help"}, 0, "--utc-now"},
        {{"--headless", "--bogus"}, 2, "--bogus"},
        {{"--headless", "--frames", "many"}, 2, "--frames"},
        {{"--headless", "--frames", "0"}, 2, "--frames"},
        {{"--headless", "--utc-now", "yesterday"}, 2, "--utc-now"},
        {{"--headless", "--window", "big"}, 2, "--window"},
        {{"--headless", "--window", "100x1280"}, 2, "--window"},
        {{"--headless", "--frames", "1", "--frame-time", "1/60"}, 0, ""},
        {{"--headless", "--frame-time", "fast"}, 2, "--frame-time"},
        {{"--headless", "--frame-time", "1/0"}, 2, "--frame-time"},
        {{"--headless", "--frame-time", "2"}, 2, "--frame-time"},
        {{"--headless", "--frame-time", "-0.01"}, 2, "--frame-time"},
        {{"--headless", "--config", path("nowhere.json")}, 2, "--config"},
        {{"--headless", "--config", path("bad-config.json")}, 2, "android_key"},
        {{"--headless", "--script", path("bad-script.json")}, 2, "unknown step"},
        {{"--headless", "--script", path("missing-object.json")}, 3, "step 2 (tap_object \"Canvas/Menu/Missing\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        auto outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
        // An empty text is found at position 0, so the 1/60 case passes this check with whatever
        // output it has.
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find("SECRETSECRETSECR"), std::string::npos);
    }
}

}  // namespace
