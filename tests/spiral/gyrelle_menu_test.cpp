// The spiral game from the menu through the executable: the first-visit popup declined and then
// accepted, level 1 played to its end, back to the menu; and a stored last level that opens the
// endless mode.
#include "engine/platform/preference_store.h"
#include "foundation/velmora_aes.h"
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
using testsupport::findComponent;
using testsupport::findObject;

// The id used here to encrypt the stored level is also passed as --device-id; with two different
// ids the program would run under another id than the one the key was made from.
constexpr const char* kDeviceId = "spiral-e2e-device-7";

// Each test gets its own data folder. The order of calls matters: SetUp opens the store,
// storeLevel may add to it, run saves and releases it before the program starts, and dump then
// reads the JSON files from the same folder.
class GyrelleFromMenu : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep test runs that go on at the same time out of
        // each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("gyrelle-menu-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_ / "data");
        // A player who has accepted the terms and finished the tutorial.
        auto store = engine::PreferenceStore::open(folder_ / "data" / "prefs.sqlite");
        store->setInt("userAgreedGDPR", 1);
        store->setInt("TutorialDone", 1);
        store_ = store;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Stores the level as encrypted decimal text, so 32 goes in as the encryption of "32". It must
    // come before run, which leaves store_ null.
    void storeLevel(int level) {
        CipherResult key = VelmoraAES::GenerateKey(kDeviceId);
        ASSERT_TRUE(key.ok());
        store_->setString("HelixLevel", VelmoraAES::AesEncrypt(std::to_string(level), key.text).text);
    }

    // Can be called once per test, because it gives up the store that its first line needs.
    void run(const std::string& script) {
        // The values have to be on disk, and the fixture's reference dropped, before the program
        // opens the same data folder.
        store_->save();
        store_.reset();
        const std::string path = std::string(SHREDDER_SOURCE_DIR) + "/tests/spiral/" + script;
        auto outcome = testsupport::runProcess(SHREDDER_BINARY,
                                               {"--headless", "--data-dir", (folder_ / "data").string(), "--device-id",
                                                kDeviceId, "--seed", "5", "--script", path},
                                               folder_, folder_ / "output.log");
        // A failed ASSERT leaves only this helper; the test body goes on to its dumps.
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    }

    // A missing file is recorded as a failure and gives a null value, so the caller still
    // continues. Malformed JSON throws instead.
    json dump(const std::string& name) {
        std::ifstream in(folder_ / name);
        EXPECT_TRUE(in) << name;
        return in ? json::parse(in) : json();
    }

    // Looks for the part among the popup's children only, so an object of the same name elsewhere
    // in the scene is not taken for it. The bracketed results show in the failure message which
    // step found nothing.
    static std::string popupText(const json& d, const std::string& part) {
        const json* popup = findObject(d["objects"], "Popup");
        if (!popup) return "<no popup>";
        const json* o = findObject((*popup)["children"], part);
        // The button itself is not the one with the caption; its "Label" child is.
        if (o && part == "Ok") o = findObject((*o)["children"], "Label");
        if (!o || !(*o)["components"].contains("Text")) return "<no " + part + " text>";
        return (*o)["components"]["Text"].value("text", "");
    }

    std::filesystem::path folder_;
    std::shared_ptr<engine::PreferenceStore> store_;
};

TEST_F(GyrelleFromMenu, TheFirstVisitPopupThenLevelOneToItsEndAndBack) {
    run("gyrelle_menu.json");

    json intro = dump("intro.json");
    EXPECT_EQ(intro["scenes"][0], "Main");
    EXPECT_EQ(popupText(intro, "Title"), "Spindrel");
    EXPECT_EQ(popupText(intro, "Ok"), "Go play!");
    // This dump precedes the accepting click, so the key must still be absent; the outcome dump
    // below expects it to be 1.
    EXPECT_FALSE(intro["prefs"].contains("HelixOpened"));

    json outcome = dump("outcome.json");
    EXPECT_EQ(outcome["scenes"][0], "Gyrelle");
    // The default of 0 turns a missing key into a failed comparison.
    EXPECT_EQ(outcome["prefs"].value("HelixOpened", 0), 1);
    const json* tower = findComponent(outcome["objects"], "Gyrelle");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ((*tower)["numberOfPlatforms"], 10);
    EXPECT_FALSE((*tower)["gameActive"].get<bool>()) << "level 1 has ended";
    // The ball reached the base with the target: the win popup names level 1 and offers level 2.
    EXPECT_EQ((*tower)["platformsPassed"], 10);
    EXPECT_EQ(popupText(outcome, "Title"), "Level 1");
    EXPECT_EQ(popupText(outcome, "Message"), "Congratulations, you've finished!");
    // Only the key's presence is checked, as its value is encrypted text. The "2" read from the
    // menu further down shows that level 1 was counted.
    EXPECT_TRUE(outcome["prefs"].contains("HelixLevel"));
    // rfind with position 0 matches at the start of the line only: "error: x" gives 0 and fails,
    // while a line with "error" further in gives npos and passes.
    for (const auto& line : outcome["log"]) EXPECT_EQ(line.get<std::string>().rfind("error", 0), std::string::npos) << line;

    json menu = dump("menu.json");
    EXPECT_EQ(menu["scenes"][0], "Main");
    const json* loader = findObject(menu["objects"], "Level Progress");
    ASSERT_NE(loader, nullptr);
    EXPECT_TRUE((*loader)["active"].get<bool>());
    // Searched below the loader's row, since "Value" alone could match another object in the menu.
    const json* next = findObject((*loader)["children"], "Value");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ((*next)["components"]["Text"].value("text", ""), "2") << "the menu shows the next level";
}

TEST_F(GyrelleFromMenu, AStoredLastLevelOpensTheEndlessMode) {
    // The stored number is the last level finished, and 32 is the last there is, so no regular
    // level is left to open.
    storeLevel(32);
    run("gyrelle_endless.json");
    json d = dump("endless.json");
    EXPECT_EQ(d["scenes"][0], "Gyrelle");
    const json* tower = findComponent(d["objects"], "Gyrelle");
    ASSERT_NE(tower, nullptr);
    EXPECT_GE((*tower)["numberOfPlatforms"].get<int>(), 10);
    EXPECT_EQ((*tower)["difficulty"], 2);
    const json* level = findObject(d["objects"], "Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["components"]["Text"].value("text", ""), "Infinite");
    const json* endless = findObject(d["objects"], "Infinite Panel");
    const json* regular = findObject(d["objects"], "Regular Panel");
    // Both pointers are dereferenced next, so the test must stop here if either panel is missing.
    ASSERT_TRUE(endless && regular);
    EXPECT_TRUE((*endless)["active"].get<bool>());
    EXPECT_FALSE((*regular)["active"].get<bool>());
}

}  // namespace
