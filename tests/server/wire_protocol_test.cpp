// The game's endpoints spoken from outside with real encryption, on SQLite and on PostgreSQL.
#include "backend/api_models.h"
#include "engine/core/record.h"
#include "foundation/velmora_aes.h"
#include "server/postgres_connection.h"
#include "server/settings_cli.h"
#include "server/sqlite_connection.h"
#include "tests/server/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

using namespace server_test;
using ShredderGame::ApiModels::Stats;

namespace {

// Each device pairs its User-Agent with the key of the same platform; the header checks below
// depend on that match.
const TestDevice kAndroid{"android-device-0001", "Android", kAndroidKey};
const TestDevice kIos{"ios-device-00A7", "IOS", kIosKey};

// Builds a predictable submission. With 2 levels and 3 objects it holds levels 0 and 1 at 30 and
// 31 seconds, and toy-car-0 to toy-car-2 on levels 0, 1 and 2 with counts 1, 2 and 3. Objects past
// the third start again at level 0. The row counts expected by the tests follow directly from the
// two arguments.
std::string statsJson(const std::string& gameId, int levels, int objects) {
    Stats stats;
    stats.app_version = "1.0";
    stats.game_id = gameId;
    for (int i = 0; i < levels; ++i) stats.level_stat.push_back({i, 30 + i});
    for (int i = 0; i < objects; ++i) stats.object_stat.push_back({i % 3, "toy-car-" + std::to_string(i), i + 1});
    return engine::toJson(stats);
}

// The game id of a "stats" answer, read the way the client reads it.
std::string gameIdOf(const httplib::Result& result, const TestDevice& device) {
    std::optional<std::string> text = WireClient::answerText(result, device);
    if (!text) return "";
    Stats::StatResponse answer;
    if (!engine::fromJson(*text, answer)) return "";
    return answer.data.game_id;
}

}  // namespace

// client_, server_ and databaseUrl_ come from the fixture, and the engine name is the test
// parameter.
class WireProtocol : public EngineTest {};

// Registration is sent under the platform key but answered under the device key, so deciphering
// with device.key() also proves which key the server used.
TEST_P(WireProtocol, RegistrationIsStoredAndAnsweredUnderTheDeviceKey) {
    for (const TestDevice& device : {kAndroid, kIos}) {
        SCOPED_TRACE(device.userAgent);
        httplib::Result result = client_->send("devices/init", device, R"({"device_name":"Pixel 7"})");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        // Raw answer: cipher text with its pad bytes still inside.
        CipherResult raw = VelmoraAES::AesDecrypt(result->body, device.key());
        ASSERT_TRUE(raw.ok());
        // 16 bytes is the AES block size. A text that is still a multiple of it has kept its
        // padding, which answerText strips before the comparison below.
        EXPECT_EQ(raw.text.size() % 16, 0u);
        EXPECT_EQ(WireClient::answerText(result, device), R"({"status":200})");
    }
    // Registering again updates the device instead of adding one.
    ASSERT_EQ(client_->send("devices/init", kAndroid, R"({"device_name":"Pixel 8"})")->status, 200);
    // Three registrations were sent, but for two distinct devices.
    EXPECT_EQ(server_->storage().counts().devices, 2);
}

// The message crosses JSON, encryption, Base64 and form encoding in turn, and any step that
// mangles a quote, line break, percent sign or multi-byte character shows up in the final
// comparison.
TEST_P(WireProtocol, FeedbackIsStoredAsSent) {
    // "+", "/" and "=" in the Base64 text and a message with every kind of character.
    const std::string message = "Too hard! 50% of levels = \"impossible\" / ça va? 日本\nline two";
    ShredderGame::ApiModels::FeedbackBody body{"3", message, "1.0"};
    httplib::Result result = client_->send("feed/submit", kIos, engine::toJson(body));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(WireClient::answerText(result, kIos), R"({"status":200})");

    server::DashboardSummary summary = server_->storage().dashboard(5, 20);
    ASSERT_EQ(summary.latestFeedback.size(), 1u);
    EXPECT_EQ(summary.latestFeedback[0].message, message);
    // The rating travels as the text "3" and is stored as a number.
    EXPECT_EQ(summary.latestFeedback[0].rating, 3);
    EXPECT_EQ(summary.latestFeedback[0].platform, "ios");
    // The server stamps records from its injected clock, which stands at kTestNow, so the time can
    // be compared exactly.
    EXPECT_EQ(summary.latestFeedback[0].receivedAt, kTestNow);
}

// The server remembers a device's game id, so the id a client sends, or leaves out, does not
// change the answer. Four submissions follow: three from the Android device and one from the iOS
// device.
TEST_P(WireProtocol, StatisticsKeepTheGameIdAcrossSubmissions) {
    httplib::Result first = client_->send("stats", kAndroid, statsJson("", 2, 3));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    std::string gameId = gameIdOf(first, kAndroid);
    ASSERT_FALSE(gameId.empty());

    // The client sends the id it was given, or nothing again after a restart: the id stays.
    EXPECT_EQ(gameIdOf(client_->send("stats", kAndroid, statsJson(gameId, 1, 0)), kAndroid), gameId);
    EXPECT_EQ(gameIdOf(client_->send("stats", kAndroid, statsJson("", 0, 1)), kAndroid), gameId);
    // Another device gets its own.
    std::string other = gameIdOf(client_->send("stats", kIos, statsJson("", 1, 1)), kIos);
    EXPECT_FALSE(other.empty());
    EXPECT_NE(other, gameId);

    server::StoredCounts counts = server_->storage().counts();
    EXPECT_EQ(counts.submissions, 4);
    // The terms follow the order of the submissions. One with an empty list still counts as a
    // submission but adds no rows of that kind.
    EXPECT_EQ(counts.levelRows, 2 + 1 + 0 + 1);
    EXPECT_EQ(counts.objectRows, 3 + 0 + 1 + 1);
    EXPECT_EQ(counts.gameIds, 2);

    server::DashboardSummary summary = server_->storage().dashboard(5, 20);
    ASSERT_EQ(summary.days.size(), 1u);
    EXPECT_EQ(summary.days[0].day, "2026-03-14");
    EXPECT_EQ(summary.days[0].players, 2);
    // Each submission counts as a session, while players are distinct devices: three Android
    // submissions and one iOS submission make four sessions by two players.
    EXPECT_EQ(summary.days[0].sessions, 4);
}

// Eight clients send a first submission for the same device at once. Whichever request creates the
// game id, the others must pick it up rather than store or return one of their own.
TEST_P(WireProtocol, ConcurrentFirstSubmissionsShareOneGameId) {
    constexpr int kClients = 8;
    std::vector<std::string> ids(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        // `i` is captured by value because the loop moves on while the thread runs. Each thread
        // writes only its own slot of `ids`, so no lock is needed, and the vector is read only
        // after the joins.
        threads.emplace_back([&, i] {
            WireClient client(server_->port());
            ids[i] = gameIdOf(client.send("stats", kAndroid, statsJson("", 1, 1)), kAndroid);
        });
    }
    for (std::thread& t : threads) t.join();
    std::set<std::string> distinct(ids.begin(), ids.end());
    ASSERT_EQ(distinct.size(), 1u);
    // gameIdOf returns "" on failure, so eight failed requests would also give a single distinct
    // value. This check rules that out.
    EXPECT_FALSE(distinct.begin()->empty());
    EXPECT_EQ(server_->storage().counts().submissions, kClients);
}

// Runs a table of faulty requests against an empty database, then checks the effects of the whole
// table together: stored rows, metrics and log lines. Adding a row to the table can change the
// metric totals expected further down.
TEST_P(WireProtocol, BadInputIsRejectedWithItsReasonAndStoresNothing) {
    const std::string header = kAndroid.header();
    // Produces a body as a client would send it, with the key left to the caller, so a case can
    // encipher valid JSON under the wrong key.
    auto encrypted = [](const std::string& json, const std::string& key) {
        return formEncode(VelmoraAES::AesEncrypt(json, key).text);
    };
    // A valid body, so the cases about headers can fail only because of the header.
    const std::string goodStats = encrypted(statsJson("", 1, 1), kAndroid.key());
    // Its header is enciphered correctly under the Android key, which leaves the three-character
    // identifier as the reason for the refusal.
    TestDevice shortId{"abc", "Android", kAndroidKey};
    struct Case {
        const char* name;
        std::string endpoint;
        httplib::Headers headers;
        std::string body;
        int status;
        std::string reason;
    };
    // The cases get steadily deeper into the server's checks: headers, then body encoding, then
    // deciphering, then record values. For example, "abc%2" breaks off inside an escape; eight
    // Base64 characters with one pad decode to 5 bytes, not a multiple of 16; and 99999999999 is a
    // whole number but exceeds 2147483647, so it gives invalid_value where 1.5 gives not_record.
    // The oversized body is 71680 bytes.
    const Case cases[] = {
        {"no deviceid header", "stats", {{"User-Agent", "Android"}}, goodStats, 400, "missing_header"},
        {"unknown platform", "stats", {{"User-Agent", "Windows"}, {"deviceid", header}}, goodStats, 400,
         "unknown_platform"},
        {"header under the other platform's key", "stats", {{"User-Agent", "IOS"}, {"deviceid", header}}, goodStats,
         400, "bad_header"},
        {"header not Base64", "stats", {{"User-Agent", "Android"}, {"deviceid", "not*base64"}}, goodStats, 400,
         "bad_header"},
        {"identifier too short", "stats", {{"User-Agent", "Android"}, {"deviceid", shortId.header()}}, goodStats, 400,
         "bad_header"},
        {"empty body", "stats", {{"User-Agent", "Android"}, {"deviceid", header}}, "", 400, "empty_body"},
        {"body not Base64", "stats", {{"User-Agent", "Android"}, {"deviceid", header}}, "!!!!", 400, "not_base64"},
        {"broken escape", "stats", {{"User-Agent", "Android"}, {"deviceid", header}}, "abc%2", 400, "bad_encoding"},
        {"not whole blocks", "stats", {{"User-Agent", "Android"}, {"deviceid", header}}, formEncode("aGVsbG8="), 400,
         "not_whole_blocks"},
        {"stats under the platform key", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(statsJson("", 1, 1), kAndroidKey), 400, "not_record"},
        {"registration under the device key", "devices/init", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"device_name":"x"})", kAndroid.key()), 400, "not_record"},
        {"JSON that is no object", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted("[1,2]", kAndroid.key()), 400, "not_record"},
        {"member of the wrong type", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"level_stat":"many"})", kAndroid.key()), 400, "not_record"},
        {"fractional seconds", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"level_stat":[{"level":1,"time_spent":1.5}]})", kAndroid.key()), 400, "not_record"},
        {"number beyond 32 bits", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"level_stat":[{"level":1,"time_spent":99999999999}]})", kAndroid.key()), 400,
         "invalid_value"},
        {"count below one", "stats", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"object_stat":[{"level":1,"object_code":"cup","count":0}]})", kAndroid.key()), 400,
         "invalid_value"},
        {"text with U+0000", "feed/submit", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"rating":"2","msg":"a\u0000b","app_version":"1.0"})", kAndroid.key()), 400, "invalid_value"},
        {"rating not a star count", "feed/submit", {{"User-Agent", "Android"}, {"deviceid", header}},
         encrypted(R"({"rating":"five","msg":"hi","app_version":"1.0"})", kAndroid.key()), 400, "invalid_value"},
        {"oversized body", "stats", {{"User-Agent", "Android"}, {"deviceid", header}}, std::string(70 * 1024, 'A'),
         413, "oversized_body"},
        {"unknown endpoint", "devices/remove", {{"User-Agent", "Android"}, {"deviceid", header}}, goodStats, 404,
         "unknown_endpoint"},
    };
    for (const Case& c : cases) {
        // Puts the case's name into any failure message from this round of the loop.
        SCOPED_TRACE(c.name);
        httplib::Result result = client_->sendRaw(c.endpoint, c.headers, c.body);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // The error names its reason in plain JSON.
        EXPECT_NE(result->body.find("\"" + c.reason + "\""), std::string::npos) << result->body;
    }

    server::StoredCounts counts = server_->storage().counts();
    // Counts cannot be negative, so a sum of zero proves that every one of them is zero.
    EXPECT_EQ(counts.devices + counts.feedback + counts.submissions + counts.levelRows + counts.objectRows +
                  counts.gameIds,
              0);
    // Three cases expect bad_header: the other platform's key, the text that is not Base64 and the
    // short identifier.
    EXPECT_EQ(server_->metrics().rejections(server::RejectReason::BadHeader), 3);
    std::string metrics = client_->get("/metrics")->body;
    EXPECT_NE(metrics.find("shredder_rejections_total{reason=\"bad_header\"} 3\n"), std::string::npos) << metrics;
    EXPECT_NE(metrics.find("shredder_requests_total{endpoint=\"stats\",status=\"413\"} 1\n"), std::string::npos);
    // The two feed/submit cases were both rejected, so the duration metric includes refused
    // requests.
    EXPECT_NE(metrics.find("shredder_request_duration_seconds_count{endpoint=\"feed/submit\"} 2\n"),
              std::string::npos);

    // Every rejection is logged with its reason, and no line shows a key.
    std::vector<std::string> lines = server_->logLines();
    size_t rejected = 0;
    for (const std::string& line : lines) {
        if (line.find("\"request_rejected\"") != std::string::npos) ++rejected;
        // Searches every collected line, not just the rejections, for both platform keys and the
        // derived device key.
        for (const std::string& key : {std::string(kAndroidKey), std::string(kIosKey), kAndroid.key()}) {
            EXPECT_EQ(line.find(key), std::string::npos) << line;
        }
    }
    // Exactly one rejection line per case: a request logged twice would fail here just as a
    // missing one would.
    EXPECT_EQ(rejected, std::size(cases));
}

// A database failure half-way through a submission leaves none of it, answers 503 (the client
// keeps its record and sends it again) and does not stop later submissions.
TEST_P(WireProtocol, ASubmissionIsStoredWholeOrNotAtAll) {
    // A second connection to the server's own database, used to plant a fault behind its back. The
    // SQLite opener takes the bare path, so the "sqlite:" prefix is cut off.
    std::unique_ptr<server::SqlConnection> admin =
        GetParam() == "sqlite" ? server::openSqliteConnection(databaseUrl_.substr(std::string("sqlite:").size()))
                               : server::openPostgresConnection(databaseUrl_);
    // Both branches install a trigger that refuses one object code and lets other rows pass.
    // PostgreSQL needs the body as a separate function, and its $$ quoting lets the single quotes
    // inside stand unescaped.
    if (GetParam() == "sqlite") {
        admin->executeScript("CREATE TRIGGER refuse_boom BEFORE INSERT ON object_rows WHEN NEW.object_code = 'boom' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        admin->executeScript(
            "CREATE FUNCTION refuse_boom() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN IF NEW.object_code = 'boom' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$;"
            "CREATE TRIGGER refuse_boom BEFORE INSERT ON object_rows FOR EACH ROW EXECUTE FUNCTION refuse_boom()");
    }
    Stats stats;
    stats.level_stat = {{0, 10}, {1, 20}};
    // "boom" follows a valid object, so the failure comes in a submission that also carries
    // acceptable rows, and those must vanish with it.
    stats.object_stat = {{0, "cup", 2}, {1, "boom", 1}};
    httplib::Result refused = client_->send("stats", kAndroid, engine::toJson(stats));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    server::StoredCounts counts = server_->storage().counts();
    // The game id is part of the same unit: one created for the refused submission must not remain
    // either.
    EXPECT_EQ(counts.submissions + counts.levelRows + counts.objectRows + counts.gameIds, 0);
    // Counted before the answer was written: read at once, not waited for.
    EXPECT_EQ(server_->metrics().rejections(server::RejectReason::StorageFailure), 1);

    // The trigger is still in place, but statsJson names its objects "toy-car-N", so this
    // submission passes it. It also shows that the failed transaction did not leave the server's
    // connection unusable.
    EXPECT_FALSE(gameIdOf(client_->send("stats", kAndroid, statsJson("", 2, 2)), kAndroid).empty());
    counts = server_->storage().counts();
    // The totals match the second submission alone: one submission with two levels and two
    // objects.
    EXPECT_EQ(counts.submissions, 1);
    EXPECT_EQ(counts.levelRows, 2);
    EXPECT_EQ(counts.objectRows, 2);
}

// Settings are written through the command functions straight into storage and read over HTTP, so
// a running server must show changes without a restart.
TEST_P(WireProtocol, RemoteSettingsAreSetAndReadBack) {
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(server::runSettingsSet(server_->storage(), "googleplay_version_is_locked_1.0", "true", out, err), 0);
    ASSERT_EQ(server::runSettingsSet(server_->storage(), "apple_version_is_locked_1.0", "false", out, err), 0);
    ASSERT_EQ(server::runSettingsSet(server_->storage(), "message", "plain text", out, err), 0);

    httplib::Result result = client_->get("/settings");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // The texts "true" and "false" come back as JSON booleans and other text as a string. The
    // names are in alphabetical order, although the googleplay one was set first.
    EXPECT_EQ(result->body,
              R"({"apple_version_is_locked_1.0":false,"googleplay_version_is_locked_1.0":true,"message":"plain text"})");

    ASSERT_EQ(server::runSettingsUnset(server_->storage(), "googleplay_version_is_locked_1.0", out, err), 0);
    // Removing a name that is no longer there returns 1, so the command can report that it changed
    // nothing.
    EXPECT_EQ(server::runSettingsUnset(server_->storage(), "googleplay_version_is_locked_1.0", out, err), 1);
    EXPECT_EQ(client_->get("/settings")->body, R"({"apple_version_is_locked_1.0":false,"message":"plain text"})");
}

TEST_P(WireProtocol, ReopeningKeepsTheSchemaAndTheRecords) {
    ASSERT_EQ(client_->send("devices/init", kAndroid, R"({"device_name":"Pixel 7"})")->status, 200);
    // Opens the same database again while the server still has it open, which runs the schema
    // setup against existing tables.
    std::unique_ptr<server::Storage> again = server::openStorage(databaseUrl_, 1);
    // This number has to be raised together with the schema version in storage.
    EXPECT_EQ(again->schemaVersion(), 3);
    EXPECT_EQ(again->counts().devices, 1);
}

// The parameter strings are also compared in the tests themselves, as in GetParam() == "sqlite",
// so renaming one here would send a test down the wrong branch.
INSTANTIATE_TEST_SUITE_P(Engines, WireProtocol, ::testing::Values("sqlite", "postgresql"), engineName);

// A base path moves every game endpoint and the settings under it.
class BasePath : public EngineTest {
    // Changes only the base path and keeps the rest of the configuration it is given.
    server::ServerConfig configure(server::ServerConfig config) override {
        config.basePath = "/api/v1.2/";
        return config;
    }
};

TEST_P(BasePath, EndpointsLiveUnderIt) {
    // send takes an endpoint name relative to the client's base path, whereas get takes the full
    // path.
    EXPECT_EQ(client_->send("devices/init", kIos, R"({"device_name":"iPhone"})")->status, 200);
    EXPECT_EQ(client_->get("/api/v1.2/settings")->status, 200);
    // The settings move rather than gaining a second address, so the root path no longer answers.
    EXPECT_EQ(client_->get("/settings")->status, 404);
    // "." is literal, not a pattern.
    EXPECT_EQ(client_->get("/api/v1x2/settings")->status, 404);
    // The health check is not a game endpoint and stays at the root.
    EXPECT_EQ(client_->get("/healthz")->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Engines, BasePath, ::testing::Values("sqlite"), engineName);
