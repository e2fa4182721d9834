/*
 * Checks how remote settings are fetched, cached and reported, using the local HTTP server and a
 * runtime that has only its platform services. A test sets the server's answer, starts a runtime
 * with a URL, forces a refresh and pumps frames until a completion is recorded. Each start makes a
 * new runtime over the same data folder, so the cache file is what carries values from one to the
 * next. The failure cases rely on this: the good values are cached once and must outlast every bad
 * answer.
 */
#include "platform_test_support.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/remote_settings.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

using engine::RemoteSettings;
using platformtest::LocalHttpServer;

namespace {

// `text` in the zlib format that HTTP calls "deflate".
std::string deflated(const std::string& text) {
    // compressBound gives the largest size the output can need. compress2 takes that capacity in
    // size and replaces it with the bytes written, to which the string is then cut.
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
              uLong(text.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

// The arguments of one completion callback, kept so that a test can compare them as a whole.
struct Completion {
    bool fromServer;
    bool changed;
    int responseCode;
    bool operator==(const Completion&) const = default;
};

// The platform services alone; the settings are the runtime's.
class RemoteSettingsTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.platform = true;
        // Keeps the time-out short, so a request that gets no answer ends well within the pump's
        // frame limit.
        options.remoteSettingsTimeoutSeconds = 2;
    }
    void SetUp() override {
        // Comes before the base class sets up, so messages logged during that step are not echoed
        // either.
        engine::log::setEcho(false);
        RuntimeTest::SetUp();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::log::setEcho(true);
    }

    // Settings of a new runtime (the game started again), recording every completion.
    engine::RemoteSettings* start(const std::string& url) {
        // The URL must be in the options before restart(), which builds the runtime from them. Use
        // the returned pointer afterwards, as one from an earlier start belongs to the previous
        // runtime.
        options().config.remoteSettingsUrl = url;
        restart();
        auto* settings = eng().service<RemoteSettings>();
        completions_.clear();
        settings->subscribe([this](bool s, bool c, int r) { completions_.push_back({s, c, r}); });
        return settings;
    }
    void refresh(RemoteSettings& settings) {
        // Compares against the count from before the call, so completions of earlier refreshes
        // don't end the wait.
        size_t before = completions_.size();
        settings.forceUpdate();
        ASSERT_TRUE(platformtest::pumpUntil(eng(), *eng().service<engine::HttpClient>(),
                                            [&] { return completions_.size() > before; }));
    }
    std::filesystem::path cacheFile() const { return folder() / engine::kRemoteSettingsCacheName; }

    LocalHttpServer server_;  // outlives the runtime, stopped in TearDown
    std::vector<Completion> completions_;
};

TEST_F(RemoteSettingsTest, RefreshFromTheServerIsCachedAndSurvivesARestartWithoutServer) {
    const std::string lockKey = "googleplay_version_is_locked_1.0.0";
    server_.setSettings(R"({")" + lockKey + R"(":true,"motd":"hi","count":3})");
    auto settings = start(server_.url("/settings"));
    EXPECT_FALSE(settings->getBool(lockKey, false));
    refresh(*settings);
    EXPECT_EQ(completions_.back(), (Completion{true, true, 200}));
    EXPECT_TRUE(settings->getBool(lockKey, false));
    EXPECT_EQ(settings->getString("motd", ""), "hi");
    EXPECT_EQ(settings->getInt("count", 0), 3);

    refresh(*settings);  // same values again
    EXPECT_EQ(completions_.back(), (Completion{true, false, 200}));

    // Restart against an address that refuses: the cached values answer, the refresh completes.
    settings = start(platformtest::refusedUrl("/settings"));
    EXPECT_TRUE(settings->getBool(lockKey, false));
    refresh(*settings);
    // Code 0 stands for no HTTP answer at all, unlike the failures below that carry the server's
    // status.
    EXPECT_EQ(completions_.back(), (Completion{false, false, 0}));
    EXPECT_TRUE(settings->getBool(lockKey, false));
}

TEST_F(RemoteSettingsTest, ServerThatTurnsAValueOffIsSeenAsAChange) {
    server_.setSettings(R"({"locked":true})");
    auto settings = start(server_.url("/settings"));
    refresh(*settings);
    // An empty object is a valid answer that drops "locked", so the removal must count as a change
    // and the default apply again.
    server_.setSettings(R"({})");
    refresh(*settings);
    EXPECT_EQ(completions_.back(), (Completion{true, true, 200}));
    EXPECT_FALSE(settings->getBool("locked", false));
    // Two forced refreshes make exactly two requests, so starting the runtime fetched nothing by
    // itself.
    EXPECT_EQ(server_.settingsRequests(), 2);
}

TEST_F(RemoteSettingsTest, FailedRefreshesKeepTheCachedValues) {
    server_.setSettings(R"({"locked":true})");
    // Fills the cache with the one value that every case below must still find.
    refresh(*start(server_.url("/settings")));

    const std::string deep = R"({"a":)" + std::string(70000, '[') + std::string(70000, ']') + "}";
    // The padding alone reaches the limit, and the 10 characters around it take the body past it.
    const std::string large = R"({"pad":")" + std::string(RemoteSettings::kMaxAnswerBytes, 'x') + R"("})";
    // Spaces shrink by a factor of several hundred, so the compressed body is far below the limit
    // and only the unpacked text, eight times the limit, exceeds it.
    const std::string inflating = R"({"pad":")" + std::string(8 * RemoteSettings::kMaxAnswerBytes, ' ') + R"("})";
    struct Case {
        std::string name;
        std::string url;
        std::string body;
        std::string encoding;
        Completion expected;
    };
    const Case cases[] = {
        {"http error", server_.url("/fail"), "", "", {false, false, 500}},
        {"answer not an object", server_.url("/settings"), "[1, 2]", "", {false, false, 200}},
        {"answer not JSON", server_.url("/settings"), "<html>", "", {false, false, 200}},
        {"nested 70,000 deep", server_.url("/settings"), deep, "", {false, false, 200}},
        {"larger than the limit", server_.url("/settings"), large, "", {false, false, 200}},
        {"inflates past the limit", server_.url("/settings"), deflated(inflating), "deflate", {false, false, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The /fail case has no body and leaves the server's settings as they are.
        if (!c.body.empty()) server_.setSettings(c.body, c.encoding);
        auto settings = start(c.url);
        refresh(*settings);
        EXPECT_EQ(completions_.back(), c.expected);
        EXPECT_TRUE(settings->getBool("locked", false));
        // The cached object is a few bytes long, so a larger file would mean that one of the long
        // answers had been stored.
        EXPECT_LT(std::filesystem::file_size(cacheFile()), 100u);
    }
}

TEST_F(RemoteSettingsTest, WithoutAddressOrCacheEveryRefreshCompletesWithDefaults) {
    auto settings = start("");
    settings->forceUpdate();
    settings->forceUpdate();
    EXPECT_TRUE(completions_.empty());  // completions come in a frame, not inside the call
    frames(1);
    // Two calls give two completions, both delivered by the one frame: requests are not merged
    // even when there is no address to ask.
    EXPECT_EQ(completions_, (std::vector<Completion>{{false, false, 0}, {false, false, 0}}));
    EXPECT_TRUE(settings->getBool("anything", true));
    EXPECT_FALSE(settings->getBool("anything", false));
}

TEST_F(RemoteSettingsTest, BooleansAcceptTheUsualSpellings) {
    server_.setSettings(
        R"({"t":true,"f":false,"one":1,"zero":0,"tt":"true","ff":"FALSE","s1":"1","odd":"maybe","obj":{}})");
    auto settings = start(server_.url("/settings"));
    refresh(*settings);
    const std::pair<const char*, bool> trueFirst[] = {{"t", true},  {"f", false}, {"one", true}, {"zero", false},
                                                      {"tt", true}, {"ff", false}, {"s1", true}};
    for (auto [key, expected] : trueFirst) {
        // Passes the opposite of the expected value as the default, so a key that fell back to it
        // would fail. "zero", for example, is asked with true and must give false.
        EXPECT_EQ(settings->getBool(key, !expected), expected) << key;
    }
    // Neither "maybe" nor an object reads as a boolean, so the caller's default comes back.
    EXPECT_TRUE(settings->getBool("odd", true));
    EXPECT_FALSE(settings->getBool("obj", false));
}

TEST_F(RemoteSettingsTest, UnreadableCacheIsIgnoredWithOneWarning) {
    // The last text is well-formed and does set "locked" to true; only its size rules it out, so
    // reading false shows that the limit holds for the cache as well.
    const std::pair<const char*, std::string> caches[] = {
        {"not JSON", "{not json"},
        {"nested too deep", R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"too large", R"({"locked":true,"pad":")" + std::string(RemoteSettings::kMaxAnswerBytes, 'x') + R"("})"},
    };
    for (const auto& [name, text] : caches) {
        SCOPED_TRACE(name);
        // Written before start(), because the new runtime is the one that has to read it.
        platformtest::writeFile(cacheFile(), text);
        engine::log::clearProblems();
        auto settings = start("");
        EXPECT_FALSE(settings->getBool("locked", false));
        EXPECT_EQ(engine::log::problems().size(), 1u);
    }
}

}  // namespace
