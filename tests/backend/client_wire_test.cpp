// The client on the wire, against a local back end that records every request and answers
// with errors, garbage, answers without data or not at all.
#include "client_test_support.h"

#include "backend/request_encoding.h"
#include "tests/backend/support/scripted_back_end.h"

using namespace backendtest;

namespace {

// Fixture for tests that need exact control over the answers. A test chooses the back end's
// behaviour through the address it gives the client, then compares the recorded requests with what
// it expects.
class ClientWireTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        // The back end gets the same keys the tests encrypt with; it needs them to read the device
        // header and answer under the right device key.
        backEnd_ = std::make_unique<ScriptedBackEnd>(keys_.android, keys_.ios);
    }
    void TearDown() override {
        stopGame();  // closes the kept-alive connections, which the server would wait for
        // Destroying the back end also releases handlers still held in "/hang".
        backEnd_.reset();
        ClientTest::TearDown();
    }
    // Starts a game that registered in an earlier run.
    void startRegistered(const std::string& url, engine::PlatformKind platform = engine::PlatformKind::Other) {
        // Two starts are needed: the flag is written between them, so the second start finds
        // ApiInit at 1 and sends no registration of its own. The tests can then count just the
        // requests they cause themselves.
        startGame("");
        prefs().setInt("ApiInit", 1);
        startGame(url, platform);
    }
    // Undoes the encryption of a request body so that it can be compared with the original JSON;
    // the clean-up step drops what decryption leaves around the text.
    std::string plainText(const std::string& cipher, const std::string& key) {
        return VelmoraAES::RemoveControlCharacters(VelmoraAES::AesDecrypt(cipher, key).text);
    }

    std::unique_ptr<ScriptedBackEnd> backEnd_;
};

// Plays a first start, a feedback and a statistics submission per platform, and rebuilds each
// expected request byte by byte from the plain JSON.
TEST_F(ClientWireTest, RequestsCarryTheKeysAgentAndAddressOfThePlatform) {
    struct Case {
        engine::PlatformKind platform;
        std::string base;
        std::string agent;
        std::string platformKey;
    };
    // The bases differ in their trailing slash, yet must lead to the same request paths. A
    // platform that is neither Android nor iPhone is expected to use the iOS key and agent.
    const Case cases[] = {
        {engine::PlatformKind::Android, "/ok/api/v2", "Android", keys_.android},
        {engine::PlatformKind::IPhone, "/ok/api/v2/", "IOS", keys_.ios},
        {engine::PlatformKind::Other, "/ok/api/v2", "IOS", keys_.ios},
    };
    const std::string header = "{\"device_id\":\"" + facts_.uniqueIdentifier + "\"}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent + " " + c.base);
        // Removing the preferences makes each case a first run again. With ApiInit still at 1 the
        // start would not register, and the case would record two requests instead of three.
        stopGame();
        std::filesystem::remove(folder() / "prefs.sqlite");
        // The back end keeps the requests of earlier cases, so this is 0, 3 and then 6, and the
        // case's own requests start at that index.
        const size_t before = backEnd_->requests().size();
        startGame(backEnd_->url(c.base), c.platform);
        // Waiting after each step fixes the order of the requests, on which the comparison by
        // index below relies.
        ASSERT_TRUE(settle());
        client().SubmitFeedback(5, "Great", {});
        ASSERT_TRUE(settle());
        ShredderApiClient::stats.level_stat.push_back({1, 30});
        client().SubmitStats();
        ASSERT_TRUE(settle());

        const std::vector<RecordedRequest> all = backEnd_->requests();
        // An assertion that ends the test, because the loop below would otherwise index past the
        // recorded requests.
        ASSERT_EQ(all.size() - before, 3u);
        // The empty game_id is expected in every case, although the case before left an assigned
        // id in the shared record: a start without preferences has to begin with a fresh record.
        const std::string bodies[] = {"{\"device_name\":\"Pixel Test 7\"}",
                                      "{\"rating\":\"5\",\"msg\":\"Great\",\"app_version\":\"1.4.2\"}",
                                      "{\"app_version\":\"1.4.2\",\"game_id\":\"\",\"level_stat\":[{\"level\":1,"
                                      "\"time_spent\":30}],\"object_stat\":[]}"};
        const std::string endpoints[] = {"devices/init", "feed/submit", "stats"};
        for (size_t i = 0; i < 3; ++i) {
            const RecordedRequest& r = all[before + i];
            SCOPED_TRACE(endpoints[i]);
            EXPECT_EQ(r.path, "/ok/api/v2/" + endpoints[i]);
            EXPECT_EQ(r.contentType, "application/json");
            EXPECT_EQ(r.userAgent, c.agent);
            // Comparing cipher texts works because the same text and key give the same result.
            // Unlike the body, the header is not form-encoded.
            EXPECT_EQ(r.deviceIdHeader, VelmoraAES::AesEncrypt(header, c.platformKey).text) << "plain Base64";
            // Registration is encrypted under the platform key, while the later requests use the
            // key of the device.
            const std::string& bodyKey = i == 0 ? c.platformKey : deviceKey();
            const std::string cipher = VelmoraAES::AesEncrypt(bodies[i], bodyKey).text;
            EXPECT_EQ(r.body, ShredderGame::formEncode(cipher));
            EXPECT_EQ(r.body.find_first_of("+/="), std::string::npos) << r.body;
            EXPECT_EQ(plainText(percentDecoded(r.body), bodyKey), bodies[i]);
        }
        EXPECT_EQ(ShredderApiClient::stats.game_id, ScriptedBackEnd::kGameId);
    }
    EXPECT_TRUE(logHoldsNoKey());
}

// A 200 counts as accepted even if its body cannot be read or lacks data; an error status or a
// timeout counts as refused. Each case then switches the running client to "/ok" to show that the
// fault left nothing stuck.
TEST_F(ClientWireTest, FaultyAnswersFollowTheHttpStatusAndLaterRequestsStillGoOut) {
    struct Case {
        const char* base;
        bool accepted;  // what the HTTP status says
    };
    // "/hang" times out after the client's four seconds; its exchanges run at the same time.
    const Case cases[] = {{"/error", false}, {"/garbage", true}, {"/nodata", true}, {"/hang", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        startRegistered(backEnd_->url(c.base));
        // A marker that differs from the id the back end assigns, so the checks can tell a kept id
        // from a replaced one.
        ShredderApiClient::stats.game_id = "g-earlier";
        ShredderApiClient::stats.level_stat.push_back({4, 75});
        CallbackProbe registration, feedback;
        // Registering again although ApiInit is 1 makes a failure visible as a change to 0.
        client().InitializeDevice(registration.callback());
        client().SubmitFeedback(2, "meh", feedback.callback());
        client().SubmitStats();
        ASSERT_TRUE(settle(1200));

        EXPECT_EQ(registration.calls, 1);
        EXPECT_EQ(registration.result, c.accepted);
        EXPECT_EQ(prefs().getInt("ApiInit", -1), c.accepted ? 1 : 0);
        EXPECT_EQ(feedback.calls, 1);
        EXPECT_EQ(feedback.result, c.accepted);
        if (c.accepted) {
            // The accepted record is cleared even though the answer was unusable, since sending it
            // again would count the same play twice.
            EXPECT_FALSE(prefs().hasKey("Stats"));
            EXPECT_TRUE(ShredderApiClient::stats.level_stat.empty()) << "stored, not sent again";
            EXPECT_EQ(ShredderApiClient::stats.game_id, "g-earlier") << "no game id in the answer";
        } else {
            // After a refusal the preference mirrors the record in memory, which still holds its
            // entry.
            EXPECT_EQ(prefs().getString("Stats"), ShredderGame::wireJson(ShredderApiClient::stats));
            EXPECT_EQ(ShredderApiClient::stats.level_stat.size(), 1u);
        }

        // The client keeps working once the back end answers properly again.
        client().url = backEnd_->url("/ok");
        // After a refused case ApiInit is 0, so this feedback has to register the device before it
        // can go out.
        CallbackProbe later;
        client().SubmitFeedback(4, "better", later.callback());
        client().SubmitStats();
        ASSERT_TRUE(settle());
        EXPECT_EQ(later.calls, 1);
        EXPECT_TRUE(later.result);
        EXPECT_FALSE(prefs().hasKey("Stats"));
        // This holds for the accepted cases too: their record was already empty, but the second
        // submission still went out and brought the new id.
        EXPECT_EQ(ShredderApiClient::stats.game_id, ScriptedBackEnd::kGameId);
    }
}

TEST_F(ClientWireTest, WithoutRegistrationEveryFeedbackRegistersFirst) {
    // First start without network.
    startGame("http://127.0.0.1:1/");
    ASSERT_TRUE(settle());
    // The default of -1 tells a missing preference from the 0 that a failed registration writes.
    EXPECT_EQ(prefs().getInt("ApiInit", -1), 0);

    // Registration now fails: the feedback is dropped, the statistics stay in memory only.
    client().url = backEnd_->url("/error");
    CallbackProbe dropped;
    client().SubmitFeedback(1, "crashes", dropped.callback());
    ShredderApiClient::stats.level_stat.push_back({0, 5});
    client().SubmitStats();
    ASSERT_TRUE(settle());
    // Feedback and statistics each tried a registration of their own, and neither sent its actual
    // request after that failed.
    EXPECT_EQ(backEnd_->paths(), (std::vector<std::string>{"/error/devices/init", "/error/devices/init"}));
    EXPECT_EQ(dropped.calls, 1);
    EXPECT_FALSE(dropped.result);
    // A submission refused after a successful registration does write this preference; one that
    // never got past registration does not.
    EXPECT_FALSE(prefs().hasKey("Stats"));
    EXPECT_EQ(ShredderApiClient::stats.level_stat.size(), 1u);

    // Registration succeeds: then the feedback goes out.
    client().url = backEnd_->url("/ok");
    CallbackProbe sent;
    client().SubmitFeedback(1, "crashes", sent.callback());
    ASSERT_TRUE(settle());
    // The list still starts with the earlier paths. The statistics left in memory are not sent
    // along with the feedback; they wait for their own submission.
    EXPECT_EQ(backEnd_->paths(), (std::vector<std::string>{"/error/devices/init", "/error/devices/init",
                                                           "/ok/devices/init", "/ok/feed/submit"}));
    EXPECT_EQ(sent.calls, 1);
    EXPECT_TRUE(sent.result);
    EXPECT_EQ(prefs().getInt("ApiInit"), 1);
}

// Uses "/error" because a living client would react to it by setting ApiInit to 0 and storing
// "Stats". Both staying untouched shows that the late answers had no effect.
TEST_F(ClientWireTest, ExchangesOfAClientThatIsGoneEndWithoutCallbackOrPreference) {
    startRegistered(backEnd_->url("/error"));
    CallbackProbe registration, feedback;
    client().InitializeDevice(registration.callback());
    client().SubmitFeedback(3, "x", feedback.callback());
    ShredderApiClient::stats.level_stat.push_back({1, 9});
    client().SubmitStats();
    // Nothing waits between the calls and this line, so the client goes away while its exchanges
    // are still open.
    engine::destroyImmediate(client().gameObjectRef());
    ASSERT_TRUE(settle());
    EXPECT_EQ(backEnd_->requests().size(), 3u) << "the requests went out and were answered";
    EXPECT_EQ(registration.calls, 0);
    EXPECT_EQ(feedback.calls, 0);
    EXPECT_FALSE(prefs().hasKey("Stats"));
    EXPECT_EQ(prefs().getInt("ApiInit"), 1);
}

TEST_F(ClientWireTest, WithoutAnAddressNothingIsSentAndNothingIsAnError) {
    startGame("");
    CallbackProbe feedback;
    client().SubmitFeedback(3, "x", feedback.callback());
    // Checked without settling first: with no address, the callback has to come before
    // SubmitFeedback returns.
    EXPECT_EQ(feedback.calls, 1);
    EXPECT_FALSE(feedback.result);
    EXPECT_EQ(prefs().getInt("ApiInit", -1), 0);
    EXPECT_TRUE(engine::log::problems().empty());
}

}  // namespace
