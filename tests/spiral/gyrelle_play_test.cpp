// The spiral scene through the executable: a script loads "Gyrelle", lets the ball fall and
// drags the tower; the final dump shows how far the ball got.
#include "tests/support/dump_objects.h"
#include "tests/support/run_shredder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using nlohmann::json;

using testsupport::findObject;

// Nothing is stored beforehand, so the game starts at its first level with 10 platforms. The fixed
// seed is passed so that the script's drags meet the same tower on each run.
TEST(GyrellePlay, AScriptedRunDropsTheBallPastPlatformsWhileTheTowerTurns) {
    std::random_device random;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("gyrelle-play-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    const std::string script = std::string(SHREDDER_SOURCE_DIR) + "/tests/spiral/gyrelle_play.json";
    auto outcome = testsupport::runProcess(SHREDDER_BINARY,
                                           {"--headless", "--data-dir", (folder / "data").string(), "--seed", "5",
                                            "--script", script},
                                           folder, folder / "output.log");
    // Without a normal exit the dump may be absent or incomplete, so the test stops here and
    // prints the program's output.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;

    std::ifstream in(folder / "gyrelle_end.json");
    ASSERT_TRUE(in) << outcome.output;
    const json dump = json::parse(in);
    EXPECT_EQ(dump["scenes"][0], "Gyrelle");
    // Any log line at all fails this, including a plain warning.
    EXPECT_EQ(dump["log"], json::array()) << "no warning or error on the way";
    const json* tower = findObject(dump["objects"], "Tower");
    ASSERT_NE(tower, nullptr);
    // A reference into dump, which therefore has to stay alive and unchanged while it is used.
    const json& gyrelle = (*tower)["components"]["Gyrelle"];
    EXPECT_EQ(gyrelle["numberOfPlatforms"], 10) << "the first level";
    // Lower bounds rather than exact numbers: the test needs proof that the ball passed a
    // platform, not a fixed distance.
    EXPECT_GE(gyrelle["platformsPassed"].get<int>(), 1);
    EXPECT_GE(gyrelle["score"].get<int>(), 1);
    const json* ball = findObject(dump["objects"], "Ball");
    ASSERT_NE(ball, nullptr);
    // Index 1 is the height, which falls below zero once the ball has left the first platform.
    EXPECT_LT((*ball)["position"][1].get<float>(), 0) << "below the first platform";
    const json* rig = findObject(dump["objects"], "Camera Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_LT((*rig)["position"][1].get<float>(), 0) << "the camera followed the ball down";
    std::filesystem::remove_all(folder);
}

}  // namespace
