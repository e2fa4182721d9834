// The dashboard behind the admin token, loaded in headless Chromium with its charts drawn.
#include "backend/api_models.h"
#include "engine/core/record.h"
#include "server/login_throttle.h"
#include "tests/server/support/chromium.h"
#include "tests/server/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace server_test;
using ShredderGame::ApiModels::FeedbackBody;
using ShredderGame::ApiModels::Stats;

namespace {

// The tests run against a live server from the EngineTest fixture, spoken to through client_.
// ChromiumDrawsEveryChart needs seed() to run before the page is loaded, because the texts it
// looks for come from there; the other tests work on an empty database.
class Dashboard : public EngineTest {
protected:
    // Two days of play from three devices, and feedback with a message that tries to be markup.
    void seed() {
        // Three distinct ids, so the page has to report "3 registered devices". The order matters
        // too: the loop below drops the last device on the second day.
        const TestDevice devices[] = {{"dash-device-0001", "Android", kAndroidKey},
                                      {"dash-device-0002", "Android", kAndroidKey},
                                      {"dash-device-0003", "IOS", kIosKey}};
        const char* objects[] = {"toy-car", "teddy-bear", "glass-bottle", "wooden-chair", "tin-can", "rubber-duck"};
        for (const TestDevice& device : devices) {
            ASSERT_EQ(client_->send("devices/init", device, R"({"device_name":"Phone"})")->status, 200);
        }
        int64_t day = 24 * 3600;
        for (int d = 0; d < 2; ++d) {
            // The clock moves before the day's submissions go out. It stays on the second day
            // after the loop, so the feedback below belongs to that day.
            server_->setNow(kTestNow + d * day);
            // Day 0 takes devices 0 to 2 and day 1 only devices 0 and 1, which makes five
            // submissions and two days of different size.
            for (int i = 0; i < 3 - d; ++i) {
                Stats stats;
                stats.app_version = "1.0";
                // Levels -1 to 2, with times that differ by level and device: level -1 from the
                // first device is 40 * 1 + 0 = 40, level 2 from the third is 40 * 4 + 14 = 174.
                for (int level = -1; level < 3; ++level) stats.level_stat.push_back({level, 40 * (level + 2) + 7 * i});
                // Each level from 0 to 2 gets two objects; level 0 has toy-car and wooden-chair.
                // Counts grow with both indexes, up to 6 * 3 = 18 rubber ducks from the third
                // device.
                for (int k = 0; k < 6; ++k) stats.object_stat.push_back({k % 3, objects[k], (k + 1) * (i + 1)});
                ASSERT_EQ(client_->send("stats", devices[i], engine::toJson(stats))->status, 200);
            }
        }
        // Each rating is sent as many times as its value, 1 + 2 + 3 + 4 = 10 messages, so the
        // ratings have different totals. The markup message below adds one more to rating 2.
        for (int rating = 1; rating <= 4; ++rating) {
            for (int n = 0; n < rating; ++n) {
                FeedbackBody body{std::to_string(rating), "Feedback " + std::to_string(rating), "1.0"};
                ASSERT_EQ(client_->send("feed/submit", devices[n % 3], engine::toJson(body))->status, 200);
            }
        }
        // The script would change the page title if it ran, which gives the Chromium test
        // something to look for in the DOM.
        FeedbackBody markup{"2", "<script>document.title='owned'</script><b>bold</b>", "1.0"};
        ASSERT_EQ(client_->send("feed/submit", devices[0], engine::toJson(markup))->status, 200);
    }

    // The query has to bring its own question mark, as it is appended unchanged.
    std::string url(const std::string& query = "") const {
        return "http://127.0.0.1:" + std::to_string(server_->port()) + "/dashboard" + query;
    }
};

}  // namespace

TEST_P(Dashboard, NeedsTheAdminToken) {
    EXPECT_EQ(client_->get("/dashboard")->status, 401);
    EXPECT_EQ(client_->get("/dashboard?token=wrong")->status, 401);
    EXPECT_EQ(client_->get("/dashboard", {{"Authorization", "Bearer wrong"}})->status, 401);
    // An invented cookie value must fare no better than no cookie at all.
    EXPECT_EQ(client_->get("/dashboard", {{"Cookie", "shredder_admin=99999999999.forged"}})->status, 401);

    // A bearer header gets the page directly with 200, while a token in the query is answered with
    // a redirect.
    httplib::Result bearer = client_->get("/dashboard", {{"Authorization", std::string("Bearer ") + kAdminToken}});
    ASSERT_TRUE(bearer);
    EXPECT_EQ(bearer->status, 200);
    EXPECT_NE(bearer->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);

    // The token is traded for a session cookie and dropped from the address.
    httplib::Result login = client_->get(std::string("/dashboard?token=") + kAdminToken);
    ASSERT_TRUE(login);
    // 303 makes a browser fetch the Location with GET, and the exact match on that address shows
    // that the token is no longer in it.
    EXPECT_EQ(login->status, 303);
    EXPECT_EQ(login->get_header_value("Location"), "/dashboard");
    std::string cookie = login->get_header_value("Set-Cookie");
    EXPECT_NE(cookie.find("HttpOnly"), std::string::npos);
    // A client sends back only the name=value pair, so the attributes from the first semicolon on
    // are cut off.
    std::string session = cookie.substr(0, cookie.find(';'));
    EXPECT_EQ(client_->get("/dashboard", {{"Cookie", session}})->status, 200);

    // Sessions expire.
    server_->setNow(kTestNow + 9 * 3600);
    // The same cookie was good at kTestNow, so only the server's clock can have ended it.
    EXPECT_EQ(client_->get("/dashboard", {{"Cookie", session}})->status, 401);

    // The token never reaches the log.
    for (const std::string& line : server_->logLines()) EXPECT_EQ(line.find(kAdminToken), std::string::npos) << line;
}

TEST_P(Dashboard, ChromiumDrawsEveryChart) {
    if (!chromiumBinary()) GTEST_SKIP() << "chromium is not installed";
    seed();

    std::string errors;
    // The token goes in the query because the browser starts without a session; it has to follow
    // the redirect and keep the cookie to reach the page.
    std::optional<std::string> dom = chromiumDumpDom(url(std::string("?token=") + kAdminToken), &errors);
    ASSERT_TRUE(dom) << errors;
    // The closing quote is part of the match, so the count must be exactly 4.
    EXPECT_NE(dom->find("data-charts-drawn=\"4\""), std::string::npos) << *dom;
    EXPECT_NE(dom->find("3 registered devices"), std::string::npos);
    // The markup in a message is shown as text, not run.
    EXPECT_NE(dom->find("&lt;script&gt;document.title='owned'&lt;/script&gt;&lt;b&gt;bold&lt;/b&gt;"),
              std::string::npos);
    // Had the script run, the dumped DOM would carry the new title.
    EXPECT_EQ(dom->find("<title>owned"), std::string::npos);
    EXPECT_NE(dom->find("Feedback 4"), std::string::npos);

    // SHREDDER_DASHBOARD_SCREENSHOT keeps the picture for a look.
    const char* keep = std::getenv("SHREDDER_DASHBOARD_SCREENSHOT");
    // Without the variable the picture goes into the fixture's folder.
    std::string png = keep ? std::string(keep) : folder_.file("dashboard.png");
    ASSERT_TRUE(chromiumScreenshot(url(std::string("?token=") + kAdminToken), png, 1280, 1100, &errors)) << errors;
    // An almost blank page compresses to a far smaller PNG, so the size is a rough sign that
    // something was drawn.
    EXPECT_GT(std::filesystem::file_size(png), 20000u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Dashboard, ::testing::Values("sqlite", "postgresql"), engineName);

class DashboardWithoutToken : public EngineTest {
    server::ServerConfig configure(server::ServerConfig config) override {
        // Clearing the token is the whole difference from the usual configuration, and the page
        // must then be absent (404) instead of asking for a login (401).
        config.adminToken.clear();
        return config;
    }
};

TEST_P(DashboardWithoutToken, IsSwitchedOff) {
    EXPECT_EQ(client_->get("/dashboard")->status, 404);
    // An empty token in the query equals the cleared one, and must still not open the page.
    EXPECT_EQ(client_->get("/dashboard?token=")->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Engines, DashboardWithoutToken, ::testing::Values("sqlite"), engineName);

// Behind a reverse proxy on this machine, which names the client and the scheme it used.
class DashboardBehindProxy : public EngineTest {
    server::ServerConfig configure(server::ServerConfig config) override {
        // The test client itself connects from this address, so the server takes it for the proxy
        // and believes its forwarding headers.
        config.trustedProxies = {"127.0.0.1"};
        return config;
    }
};

TEST_P(DashboardBehindProxy, WrongTokensSlowDownTheirAddressOnly) {
    // Both header sets travel over the same loopback address; only X-Forwarded-For tells the two
    // clients apart.
    const httplib::Headers guesser = {{"X-Forwarded-For", "198.51.100.1, 203.0.113.7"}};
    const httplib::Headers other = {{"X-Forwarded-For", "203.0.113.8"}};
    for (int i = 0; i < server::LoginThrottle::kFreeAttempts; ++i) {
        EXPECT_EQ(client_->get("/dashboard?token=guess" + std::to_string(i), guesser)->status, 401);
    }
    // The next wrong guess locks the address out for a second, then two, ...
    EXPECT_EQ(client_->get("/dashboard?token=guess", guesser)->status, 401);
    // During the lockout even the right token is refused, so a guesser cannot learn from the
    // answer that it was right.
    httplib::Result locked = client_->get(std::string("/dashboard?token=") + kAdminToken, guesser);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->status, 429);
    EXPECT_EQ(locked->get_header_value("Retry-After"), "1");
    httplib::Headers guesserBearer = guesser;
    // The bearer header is held to the same lockout as the query, so switching between them gains
    // no attempts.
    guesserBearer.emplace("Authorization", "Bearer guess");
    EXPECT_EQ(client_->get("/dashboard", guesserBearer)->status, 429);
    // Another address is not held up.
    EXPECT_EQ(client_->get(std::string("/dashboard?token=") + kAdminToken, other)->status, 303);

    // One second on, the first lockout is over: the next wrong guess is judged again (401) and
    // starts a lockout of two seconds, which the guess after it meets (429).
    server_->setNow(kTestNow + 1);
    EXPECT_EQ(client_->get("/dashboard?token=guess", guesser)->status, 401);
    EXPECT_EQ(client_->get("/dashboard?token=guess", guesser)->status, 429);
    // 1 + 2 = 3, the moment the second lockout ends. The guess refused with 429 did not lengthen
    // it.
    server_->setNow(kTestNow + 3);
    EXPECT_EQ(client_->get(std::string("/dashboard?token=") + kAdminToken, guesser)->status, 303);
    // The right token cleared the record.
    EXPECT_EQ(client_->get("/dashboard?token=guess", guesser)->status, 401);
    // With the old record still in place, the guess before this one would have started a lockout
    // and this one would get 429.
    EXPECT_EQ(client_->get("/dashboard?token=guess", guesser)->status, 401);
}

TEST_P(DashboardBehindProxy, TheSessionCookieIsSecureOverTls) {
    const std::string login = std::string("/dashboard?token=") + kAdminToken;
    httplib::Result overTls = client_->get(login, {{"X-Forwarded-Proto", "https"}});
    ASSERT_TRUE(overTls);
    EXPECT_NE(overTls->get_header_value("Set-Cookie").find("; Secure"), std::string::npos);
    httplib::Result plain = client_->get(login, {{"X-Forwarded-Proto", "http"}});
    ASSERT_TRUE(plain);
    // Browsers do not send a Secure cookie back over plain HTTP, so setting it here would make the
    // login useless.
    EXPECT_EQ(plain->get_header_value("Set-Cookie").find("Secure"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, DashboardBehindProxy, ::testing::Values("sqlite"), engineName);

// Without a trusted proxy, the forwarding headers are the client's own word and count for nothing.
TEST_P(Dashboard, ForwardingHeadersFromClientsAreIgnored) {
    const httplib::Headers claims = {{"X-Forwarded-Proto", "https"}, {"X-Forwarded-For", "203.0.113.9"}};
    httplib::Result login = client_->get(std::string("/dashboard?token=") + kAdminToken, claims);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->get_header_value("Set-Cookie").find("Secure"), std::string::npos);
    // The bound is inclusive: one guess more than the free attempts, and that last one starts the
    // lockout.
    for (int i = 0; i <= server::LoginThrottle::kFreeAttempts; ++i) client_->get("/dashboard?token=guess", claims);
    // The lockout falls on the real address, whatever the header says.
    EXPECT_EQ(client_->get("/dashboard?token=guess", {{"X-Forwarded-For", "203.0.113.10"}})->status, 429);
}
