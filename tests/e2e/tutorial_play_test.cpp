// The first play end to end through the executable: accept the consent screen, play the
// tutorial by dragging items from the tray into the machine until two have broken, change the
// viewpoint past the tutorial's end and on to the close-up, confirm the closing popup and land
// in the menu with the coins earned.
#include "foundation/velmora_aes.h"
#include "tests/support/dump_objects.h"
#include "tests/support/run_shredder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;

constexpr const char* kDeviceId = "e2e-device-0001";

// Runs the executable in `folder` (the script's dumps land there); the exit code.
int runShredder(const std::filesystem::path& folder, const std::vector<std::string>& arguments, std::string& output) {
    auto outcome = testsupport::runProcess(SHREDDER_BINARY, arguments, folder, folder / "output.log");
    output = outcome.output;
    return outcome.exitCode;
}

using testsupport::findComponent;
using testsupport::findObject;

class FirstPlay : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() /
                  ("shredder-first-play-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    json readDump(const std::string& name) {
        std::ifstream in(folder_ / name);
        EXPECT_TRUE(in) << name;
        return json::parse(in, nullptr, false);
    }

    std::filesystem::path folder_;
};

TEST_F(FirstPlay, TutorialToMenuWithCoins) {
    std::string output;
    const int code = runShredder(folder_,
                                 {"--headless", "--data-dir", (folder_ / "data").string(), "--device-id", kDeviceId,
                                  "--seed", "3", "--utc-now", "2025-12-23T08:00:00Z", "--script",
                                  std::string(SHREDDER_SOURCE_DIR) + "/tests/e2e/tutorial_play.json", "--dump",
                                  "end.json"},
                                 output);
    ASSERT_EQ(code, 0) << output;

    // Two items broke: the hand demonstrates the camera button, the tray is soft-locked.
    json thrown = readDump("after-throws.json");
    ASSERT_TRUE(thrown.is_object());
    const json* tutorial = findComponent(thrown["objects"], "Tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_EQ((*tutorial)["state"], 2) << "the tap demonstration";
    EXPECT_FALSE(thrown["prefs"].contains("TutorialDone"));
    EXPECT_EQ(thrown["prefs"].value("userAgreedGDPR", 0), 1);

    // The first press ended the tutorial at once; the second reached the close-up, which hides
    // the tray.
    json closeUp = readDump("close-up.json");
    ASSERT_TRUE(closeUp.is_object());
    EXPECT_EQ(closeUp["prefs"].value("TutorialDone", 0), 1);
    const json* tray = findObject(closeUp["objects"], "Scroll View");
    ASSERT_TRUE(tray);
    EXPECT_FLOAT_EQ((*tray)["components"]["RectTransform"]["anchoredPosition"][1].get<float>(), -640);
    const json* hand = findObject(closeUp["objects"], "Tutorial Hand");
    ASSERT_TRUE(hand);
    EXPECT_FALSE((*hand)["active"].get<bool>());

    // Back in the menu after the closing popup, with the coins the broken items paid.
    json end = readDump("end.json");
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["prefs"].value("TutorialDone", 0), 1);
    ASSERT_TRUE(end["prefs"].contains("Progress"));
    auto key = VelmoraAES::GenerateKey(kDeviceId);
    ASSERT_TRUE(key.ok()) << key.error;
    auto plain = VelmoraAES::AesDecrypt(end["prefs"]["Progress"].get<std::string>(), key.text);
    ASSERT_TRUE(plain.ok()) << plain.error;
    json progress = json::parse(VelmoraAES::RemoveControlCharacters(plain.text), nullptr, false);
    ASSERT_TRUE(progress.is_object()) << plain.text;
    EXPECT_GT(progress.value("coins", 0), 0);
    EXPECT_EQ(progress.value("unlockedLevelIndex", -1), 0);
    const json* menuScreen = findObject(end["objects"], "Menu Screen");
    ASSERT_TRUE(menuScreen);
    EXPECT_TRUE((*menuScreen)["active"].get<bool>());
    const json* trayAtEnd = findObject(end["objects"], "Scroll View");
    ASSERT_TRUE(trayAtEnd);
    EXPECT_FALSE((*trayAtEnd)["active"].get<bool>()) << "the tray belongs to the play screen";
    const json* popup = findObject(end["objects"], "Popup");
    ASSERT_TRUE(popup);
    EXPECT_FALSE((*popup)["components"]["Image"].value("enabled", true)) << "the closing popup was confirmed";
    for (const auto& root : end["objects"]) EXPECT_NE(root.value("name", ""), "Tutorial(Clone)") << "torn down";
    for (const auto& line : end["log"]) EXPECT_EQ(line.get<std::string>().rfind("error:", 0), std::string::npos) << line;
}

}  // namespace
