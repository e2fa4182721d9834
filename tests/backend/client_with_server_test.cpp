// The client against the real back end: the shredder-server executable on a fresh SQLite
// database. What the client sends must be what the server stores.
#include "client_test_support.h"

#include "backend/request_encoding.h"

using namespace backendtest;
using ShredderGame::ApiModels::Stats;

namespace {

// Fixture that runs the client against a real server process. Tests drive the client, then read
// the server's database file directly, so client and server are checked against each other and not
// against a copy of the format.
class ClientWithServerTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // Client and server must share these keys, or neither could read what the other encrypts.
        // The database lives inside the test's own folder.
        server_ = std::make_unique<ServerProcess>(folder() / "server", keys_);
    }
    void TearDown() override {
        // The game goes first, so that it has no exchange open when the server is terminated.
        stopGame();
        server_.reset();
        ClientTest::TearDown();
    }
    // Reads through a separate read-only connection while the server keeps running.
    std::vector<std::vector<std::string>> query(const std::string& sql) { return queryDatabase(server_->database(), sql); }
    using Rows = std::vector<std::vector<std::string>>;

    std::unique_ptr<ServerProcess> server_;
};

// Follows one device per platform from registration to stored rows, then checks that the client's
// record was reset by the acceptance.
TEST_F(ClientWithServerTest, RegistrationFeedbackAndStatisticsReachTheDatabasePerPlatform) {
    struct Case {
        engine::PlatformKind platform;
        const char* stored;
        const char* deviceId;
    };
    const Case cases[] = {{engine::PlatformKind::Android, "android", "a1a1a1a1b2b2b2b2c3c3c3c3d4d4d4d4"},
                          {engine::PlatformKind::IPhone, "ios", "e5e5e5e5f6f6f6f6a7a7a7a7b8b8b8b8"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Set before the start, as registration sends the id. Both devices end up in the same
        // database, which is why the queries filter by device_id.
        facts_.uniqueIdentifier = c.deviceId;
        stopGame();
        // Without its preferences the game registers again, now as the other device.
        std::filesystem::remove(folder() / "prefs.sqlite");
        startGame(server_->baseUrl(), c.platform);
        // Waits for the key and not for the value 1: a failed registration writes 0, so the wait
        // ends at once and the next line reports the failure along with the server's log.
        ASSERT_TRUE(pumpUntil([&] { return prefs().hasKey("ApiInit"); })) << server_->log();
        EXPECT_EQ(prefs().getInt("ApiInit"), 1) << server_->log();

        // A comment whose cipher text needs escapes, with signs of its own.
        CallbackProbe feedback;
        client().SubmitFeedback(3, "Too many ducks + not enough cars / 10 = ok?", feedback.callback());
        ShredderApiClient::stats.level_stat.push_back({2, 10});
        ShredderApiClient::stats.object_stat.push_back({2, "toy-car", 3});
        client().SubmitStats();
        ASSERT_TRUE(settle()) << server_->log();
        EXPECT_EQ(feedback.calls, 1);
        EXPECT_TRUE(feedback.result);

        Rows device = query("SELECT platform, device_name FROM devices WHERE device_id = '" + std::string(c.deviceId) + "'");
        EXPECT_EQ(device, (Rows{{c.stored, "Pixel Test 7"}}));
        Rows comment = query("SELECT rating, message, app_version FROM feedback WHERE device_id = '" +
                             std::string(c.deviceId) + "'");
        EXPECT_EQ(comment, (Rows{{"3", "Too many ducks + not enough cars / 10 = ok?", "1.4.2"}}));
        // Level rows refer to a submission and not to a device, so the device is reached through
        // stats_submissions.
        Rows levels = query("SELECT l.level, l.time_spent FROM level_rows l JOIN stats_submissions s ON s.id = "
                            "l.submission_id WHERE s.device_id = '" + std::string(c.deviceId) + "'");
        EXPECT_EQ(levels, (Rows{{"2", "10"}}));
        Rows objects = query("SELECT o.level, o.object_code, o.count FROM object_rows o JOIN stats_submissions s ON "
                             "s.id = o.submission_id WHERE s.device_id = '" + std::string(c.deviceId) + "'");
        EXPECT_EQ(objects, (Rows{{"2", "toy-car", "3"}}));

        // Accepted: an empty record with the assigned game id and the running version.
        Rows gameId = query("SELECT game_id FROM game_ids WHERE device_id = '" + std::string(c.deviceId) + "'");
        // Stops here if there is no row, since the next line reads the first one.
        ASSERT_EQ(gameId.size(), 1u);
        EXPECT_EQ(ShredderApiClient::stats.game_id, gameId[0][0]);
        EXPECT_EQ(ShredderApiClient::stats.app_version, "1.4.2");
        EXPECT_TRUE(ShredderApiClient::stats.level_stat.empty());
        EXPECT_TRUE(ShredderApiClient::stats.object_stat.empty());
        EXPECT_FALSE(prefs().hasKey("Stats"));
    }
    // The log may show bodies in plain and encrypted form, as the next checks require, but no key.
    EXPECT_TRUE(logHoldsNoKey());
    EXPECT_TRUE(logContains("\nBody:\n\t{\"device_name\":\"Pixel Test 7\"}\nEncrypted Body:\n\t"));
    EXPECT_TRUE(logContains("\nResponse:\n\t"));
}

// Covers the whole way of a record that could not be delivered: kept in the preferences on
// failure, loaded at the next start, sent, and removed once accepted.
TEST_F(ClientWithServerTest, StatisticsThatFailedAreSentAtTheNextStart) {
    // First run: registered, but the back end is gone when the level is left.
    startGame(server_->baseUrl());
    // The registration must have succeeded before the address changes; otherwise the submission
    // would fail at registering and nothing would be kept.
    ASSERT_TRUE(pumpUntil([&] { return prefs().getInt("ApiInit") == 1; })) << server_->log();
    // Nothing is expected to listen on port 1, so the connection fails quickly.
    client().url = "http://127.0.0.1:1/";
    ShredderApiClient::stats.level_stat.push_back({0, 61});
    client().SubmitStats();
    // A throw counted while the request is under way goes into the kept record too.
    ShredderApiClient::stats.object_stat.push_back({0, "soda-can", 1});
    ASSERT_TRUE(settle());
    EXPECT_EQ(prefs().getString("Stats"), ShredderGame::wireJson(ShredderApiClient::stats));
    EXPECT_TRUE(logContains("\nRequest failed:\n\thttp://127.0.0.1:1/stats\nError:\n\t"));
    // Rules out that the first attempt reached the server, so the rows found later can come from
    // the second start alone.
    EXPECT_EQ(query("SELECT COUNT(*) FROM stats_submissions"), (Rows{{"0"}}));

    // Next start: the kept record is the record, and goes out at once.
    startGame(server_->baseUrl());
    // Read straight after the start, before an answer could empty the record.
    EXPECT_EQ(ShredderApiClient::stats.level_stat.size(), 1u);
    // The key disappears on acceptance, which makes it the sign that the rows are stored.
    ASSERT_TRUE(pumpUntil([&] { return !prefs().hasKey("Stats"); })) << server_->log();
    EXPECT_EQ(query("SELECT level, time_spent FROM level_rows"), (Rows{{"0", "61"}}));
    EXPECT_EQ(query("SELECT level, object_code, count FROM object_rows"), (Rows{{"0", "soda-can", "1"}}));
    EXPECT_FALSE(ShredderApiClient::stats.game_id.empty());
}

// The three submissions overlap because nothing pumps the engine between them. An entry sent twice
// would show up as an extra level row or a larger object sum.
TEST_F(ClientWithServerTest, SubmissionsWhileOneIsUnderWayStoreEveryEntryOnce) {
    startGame(server_->baseUrl());
    ASSERT_TRUE(pumpUntil([&] { return prefs().getInt("ApiInit") == 1; })) << server_->log();
    // Three levels left in quick succession, a throw between each.
    for (int level = 0; level < 3; ++level) {
        // The counts are 1, 2 and 3 for levels 0, 1 and 2, which gives the sum of 6 checked below;
        // the times are 20, 21 and 22.
        ShredderApiClient::stats.object_stat.push_back({level, "vase", level + 1});
        ShredderApiClient::stats.level_stat.push_back({level, 20 + level});
        client().SubmitStats();
    }
    ASSERT_TRUE(settle()) << server_->log();
    // Sorted by level, so the result does not depend on the order in which the submissions
    // arrived.
    EXPECT_EQ(query("SELECT level, time_spent FROM level_rows ORDER BY level"),
              (Rows{{"0", "20"}, {"1", "21"}, {"2", "22"}}));
    EXPECT_EQ(query("SELECT SUM(count) FROM object_rows"), (Rows{{"6"}}));
    EXPECT_TRUE(ShredderApiClient::stats.level_stat.empty());
    EXPECT_FALSE(prefs().hasKey("Stats"));
}

}  // namespace
