// The game with its local back end, end to end through both executables: the first play
// registers the device, a level is played with three throws of one tray item, the rating is
// given with three stars and a comment, and leaving the level sends the statistics. The
// server's database then holds all of it and the dashboard shows it in headless Chromium.
#include "tests/backend/support/server_process.h"
#include "tests/server/support/chromium.h"
#include "tests/support/run_shredder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// Passed to the game on its command line and expected back in the devices table.
constexpr const char* kDeviceId = "e2e-back-end-device-0001";

// Gives each test a server process, a configuration that points the game at it, and a temporary
// folder holding the files of both.
class PlayWithBackEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The process id and a random number keep the folders of test processes running at the
        // same time apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("shredder-back-end-play-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        // The server comes before the configuration, because its address and keys are written into
        // that file.
        server_ = std::make_unique<backendtest::ServerProcess>(folder_ / "server");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a game process can read it.
        std::ofstream(folder_ / "config.json") << json{{"backend_url", server_->baseUrl()},
                                                       {"android_key", server_->keys().android},
                                                       {"ios_key", server_->keys().ios},
                                                       {"store", "googleplay"}}
                                                      .dump();
    }
    void TearDown() override {
        // The server goes first because its files lie inside the folder removed next; left to the
        // fixture's destructor, it would outlive them.
        server_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Runs a script of tests/e2e in the game over the test's data folder.
    void play(const std::string& script, const std::string& dump) {
        // Each run gets the same data folder and device id, so the second play carries on from
        // what the first one saved. The fixed seed and clock keep the runs repeatable, and a
        // failing exit code prints the server's log beside the game's output.
        auto outcome = testsupport::runProcess(
            SHREDDER_BINARY,
            {"--headless", "--data-dir", (folder_ / "data").string(), "--device-id", kDeviceId, "--config",
             (folder_ / "config.json").string(), "--seed", "3", "--utc-now", "2026-03-14T08:00:00Z", "--script",
             std::string(SHREDDER_SOURCE_DIR) + "/tests/e2e/" + script, "--dump", dump},
            folder_, folder_ / "output.log");
        ASSERT_EQ(outcome.exitCode, 0) << outcome.output << "\nserver:\n" << server_->log();
    }
    // Cells arrive as text, so a count is compared with "0" and not with the number.
    Rows query(const std::string& sql) { return backendtest::queryDatabase(server_->database(), sql); }

    std::filesystem::path folder_;
    std::unique_ptr<backendtest::ServerProcess> server_;
};

TEST_F(PlayWithBackEnd, ALevelAndARatingReachTheDatabaseAndTheDashboard) {
    play("tutorial_play.json", "tutorial.json");
    EXPECT_EQ(query("SELECT device_id, platform FROM devices"), (Rows{{kDeviceId, "ios"}}));
    EXPECT_EQ(query("SELECT COUNT(*) FROM level_rows"), (Rows{{"0"}})) << "the tutorial records no level";

    play("level_and_rating.json", "end.json");
    // A dump that is absent or malformed parses to a discarded value, which the object check below
    // turns into a test failure instead of an exception.
    json end = json::parse(std::ifstream(folder_ / "end.json"), nullptr, false);
    ASSERT_TRUE(end.is_object());
    EXPECT_EQ(end["prefs"].value("ApiInit", 0), 1);
    EXPECT_EQ(end["prefs"].value("Rate", 0), 1) << "the back end accepted the feedback";
    EXPECT_FALSE(end["prefs"].contains("Stats")) << "the statistics were accepted";
    EXPECT_EQ(end["opened_addresses"], json::array()) << "three stars lead to the comment form, not the store";
    // Searching backwards from position 0 can match only at the start of the line, so "error:"
    // further along in a message is allowed.
    for (const auto& line : end["log"]) EXPECT_EQ(line.get<std::string>().rfind("error:", 0), std::string::npos) << line;

    EXPECT_EQ(query("SELECT rating, message FROM feedback"), (Rows{{"3", "More machines, please!"}}));
    Rows levels = query("SELECT level, time_spent FROM level_rows");
    // Fatal, because the lines below index the first row.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0][0], "0");
    const int seconds = std::stoi(levels[0][1]);
    EXPECT_GE(seconds, 60) << "the rating opens after a minute of play";
    EXPECT_LE(seconds, 90);
    // Three throws of the same item arrive as one row with a count of 3, not as three rows.
    EXPECT_EQ(query("SELECT level, object_code, count FROM object_rows WHERE level = 0"),
              (Rows{{"0", "soda-can", "3"}}));

    // The database checks above need no browser and have already run; only the dashboard part is
    // skipped.
    if (!server_test::chromiumBinary()) GTEST_SKIP() << "chromium is not installed";
    std::optional<std::string> dom =
        server_test::chromiumDumpDom(server_->baseUrl() + "dashboard?token=" + server_->keys().adminToken);
    ASSERT_TRUE(dom) << "chromium failed";
    EXPECT_NE(dom->find("data-charts-drawn=\"4\""), std::string::npos) << *dom;
    EXPECT_NE(dom->find("1 registered device"), std::string::npos) << *dom;
    EXPECT_NE(dom->find("More machines, please!"), std::string::npos);
    EXPECT_NE(dom->find("soda-can"), std::string::npos);
    // The page must show the very time the database holds. If the row says 72, the text sought is
    // "seconds":72, so the check works for whatever value the range above admits.
    EXPECT_NE(dom->find("\"seconds\":" + levels[0][1]), std::string::npos);
}

}  // namespace
