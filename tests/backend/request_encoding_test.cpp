// Where requests go, how bodies are form-encoded and answers read, and what is left of the
// statistics after an accepted submission.
#include "backend/play_statistics.h"
#include "backend/request_encoding.h"
#include "engine/core/engine.h"
#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

using namespace ShredderGame;
using ApiModels::Stats;

// Base and endpoint are joined by exactly one slash, whether or not the base ends in one, and a
// path in the base is kept.
TEST(RequestEncoding, EndpointsLandUnderTheConfiguredPath) {
    struct Case {
        const char* base;
        const char* endpoint;
        const char* expected;
    };
    // An empty or unusable base gives an empty address, which callers can take as "do not send".
    const Case cases[] = {
        {"http://127.0.0.1:8787/", "stats", "http://127.0.0.1:8787/stats"},
        {"http://127.0.0.1:8787", "devices/init", "http://127.0.0.1:8787/devices/init"},
        {"https://api.example.org/shredder/v1", "stats", "https://api.example.org/shredder/v1/stats"},
        {"https://api.example.org/shredder/v1/", "feed/submit", "https://api.example.org/shredder/v1/feed/submit"},
        {"", "stats", ""},
        {"not an address", "stats", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(endpointAddress(c.base, c.endpoint), c.expected);
    }
}

// Pins the exact escapes, because the wire tests compare whole bodies with the output of
// formEncode.
TEST(RequestEncoding, FormEncodingEscapesReservedSignsAndBytesOutsidePrintableAscii) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Escapes use lower-case hex: '+' is byte 0x2b and becomes "%2b". A space becomes "%20" and
    // not '+'. Escaping goes byte by byte, so the two bytes of one UTF-8 letter give two escapes.
    const Case cases[] = {
        {"ab+c/d==", "ab%2bc%2fd%3d%3d"},  // the Base64 signs
        {"AZaz09-._~()*", "AZaz09-._~()*"},
        {"a b", "a%20b"},
        {"@&;:<>?\"'\\!#%$,{}|^[]`", "%40%26%3b%3a%3c%3e%3f%22%27%5c%21%23%25%24%2c%7b%7d%7c%5e%5b%5d%60"},
        {"\n\x7f\xc3\xa9", "%0a%7f%c3%a9"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formEncode(c.text), c.expected);
    }
}

// Decrypted answers may carry padding or zero bytes after the JSON, and these must not make them
// unreadable.
TEST(RequestEncoding, AnswersAreReadPastTheirPadding) {
    struct Case {
        const char* name;
        std::string decrypted;
        bool readable;
        std::string gameId;
    };
    // An answer without data is readable and simply yields no game id. Text that is not JSON, an
    // array, a wrongly typed status and excessive nesting are refused.
    const Case cases[] = {
        {"pkcs7 pad", std::string(R"({"status":200,"data":{"game_id":"g1"}})") + std::string(9, '\x09'), true, "g1"},
        {"no pad", R"({"status":200,"data":{"game_id":"g2"}})", true, "g2"},
        {"zero bytes", std::string(R"({"status":200,"data":{"game_id":"g3"}})") + std::string(3, '\0'), true, "g3"},
        {"too deep", std::string(100, '[') + std::string(100, ']'), false, ""},
        {"no data", R"({"status":200})", true, ""},
        {"not json", "<html>", false, ""},
        {"an array", "[1,2]", false, ""},
        {"wrong type", R"({"status":"ok"})", false, ""},
        {"empty", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so an id read earlier cannot hide that a refused answer left the
        // field empty.
        Stats::StatResponse answer;
        std::string error;
        EXPECT_EQ(readAnswer(c.decrypted, answer, error), c.readable) << error;
        EXPECT_EQ(answer.data.game_id, c.gameId);
        if (!c.readable) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(RequestEncoding, WireJsonKeepsMemberOrderAndSurvivesBrokenUtf8) {
    // The byte 0xff cannot occur in valid UTF-8. It is replaced by U+FFFD, the bytes ef bf bd,
    // where a strict serializer would fail on the whole body.
    ApiModels::FeedbackBody body{"3", "bad \xff text", "1.0"};
    EXPECT_EQ(wireJson(body), "{\"rating\":\"3\",\"msg\":\"bad \xef\xbf\xbd text\",\"app_version\":\"1.0\"}");
}

// Checks the subtraction of the sent record from the current one, which keeps play that happened
// during the request without counting anything twice.
TEST(PlayStatistics, AnAcceptedSubmissionLeavesOnlyWhatCameAfterIt) {
    engine::Engine engine;
    Stats sent;
    sent.game_id = "";
    sent.level_stat = {{2, 40}};
    sent.object_stat = {{2, "toy-car", 3}, {2, "soda-can", 1}};

    // While the request was under way: one more throw of the car, a new item, a level left.
    Stats current = sent;
    // The car was sent with a count of 3 and now stands at 4, so 4 - 3 = 1 is left. The soda can
    // is unchanged at 1 - 1 = 0 and drops out of the result.
    current.object_stat[0].count = 4;
    current.object_stat.push_back({3, "rubber-duck", 2});
    current.level_stat.push_back({3, 12});

    Stats next = statsAfterAcceptance(engine, current, sent, "g-1");
    EXPECT_EQ(next.game_id, "g-1");
    EXPECT_EQ(next.app_version, engine::applicationVersionOfBuild());
    // The level entry that was sent is gone, and the one for level 3 stays.
    ASSERT_EQ(next.level_stat.size(), 1u);
    EXPECT_EQ(next.level_stat[0].level, 3);
    ASSERT_EQ(next.object_stat.size(), 2u);
    EXPECT_EQ(next.object_stat[0].object_code, "toy-car");
    EXPECT_EQ(next.object_stat[0].count, 1);
    EXPECT_EQ(next.object_stat[1].object_code, "rubber-duck");

    // Nothing new: an empty record with the game id.
    Stats empty = statsAfterAcceptance(engine, sent, sent, "g-1");
    EXPECT_TRUE(empty.level_stat.empty());
    EXPECT_TRUE(empty.object_stat.empty());

    // A record replaced meanwhile was never sent: all of it stays.
    Stats replaced;
    // This entry has no counterpart in the sent record, so nothing may be subtracted from it.
    replaced.object_stat = {{4, "vase", 1}};
    EXPECT_EQ(statsAfterAcceptance(engine, replaced, sent, "g-1").object_stat.size(), 1u);
}
