/*
 * Exercises the runtime's HTTP client against a server on the local machine, covering success,
 * each kind of failure, completion handlers and shutdown. A request returns a shared response at
 * once, and the tests pump engine frames until its done flag is set. Completion is observed in
 * three ways: by polling the flag, by a sequence that awaits the response, and by a handler passed
 * to post(). Because the response is shared, it can still be read after the client has stopped.
 */
#include "platform_test_support.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::HttpClient;
using engine::HttpResponse;
using platformtest::LocalHttpServer;
using platformtest::pumpUntil;

namespace {

// The platform services alone; the client is the runtime's.
class HttpClientTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.platform = true;
    }
    void SetUp() override {
        // Silenced before the runtime starts and restored after it has stopped, so messages from
        // start-up and shutdown stay quiet too.
        engine::log::setEcho(false);
        RuntimeTest::SetUp();
        http_ = eng().service<HttpClient>();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        engine::log::setEcho(true);
    }

    // Callers wrap this in ASSERT_TRUE, because the result fields mean nothing until the response
    // is done.
    bool waitFor(const std::shared_ptr<const HttpResponse>& response) {
        return pumpUntil(eng(), *http_, [&] { return response->done; });
    }

    // Outlives the client (stopped in TearDown), which closes its kept-alive connections first.
    LocalHttpServer server_;
    // Owned by the engine, so it must not be used after stop().
    HttpClient* http_ = nullptr;
};

// Posts from a timed sequence and keeps what it saw after the wait.
class Poster : public engine::Component {
public:
    // Read by start(). The test sets it after addComponent(), which works because start() runs
    // later, once frames are pumped.
    std::string url;
    // Null until the wait is over; the test polls it as the completion signal.
    std::shared_ptr<const HttpResponse> seen;
    int framesWaited = -1;

    // Takes the address by value: a coroutine copies its parameters into its own frame, whereas a
    // reference could dangle after the first suspension.
    engine::Sequence send(std::string address) {
        auto* http = engine().service<HttpClient>();
        auto response = http->post(address, "payload", "application/json", {{"deviceid", "abc"}}, 4);
        // Taken after post() and before the wait, so the difference counts just the frames spent
        // suspended.
        int64_t startFrame = engine().time().frameCount();
        co_await engine::waitForResponse(response);
        framesWaited = int(engine().time().frameCount() - startFrame);
        seen = response;
    }
    void start() override { startSequence(send(url)); }
};

TEST_F(HttpClientTest, PostDeliversBodyContentTypeAndHeadersAndResumesTheWaitingSequence) {
    auto object = eng().createObject("Poster");
    auto poster = object->addComponent<Poster>();
    poster->url = server_.url("/echo");

    ASSERT_TRUE(pumpUntil(eng(), *http_, [&] { return poster->seen != nullptr; }));
    const HttpResponse& r = *poster->seen;
    EXPECT_TRUE(r.succeeded());
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.error.empty());
    // The echo server answers with JSON describing the request it received, so these checks cover
    // what was really sent.
    auto echo = nlohmann::json::parse(r.body);
    EXPECT_EQ(echo["body"], "payload");
    EXPECT_EQ(echo["content_type"], "application/json");
    EXPECT_EQ(echo["deviceid"], "abc");
    EXPECT_GE(poster->framesWaited, 1);  // completion comes in a later frame, never inside post()
}

TEST_F(HttpClientTest, FailuresAreFlaggedByKind) {
    // A network error has no HTTP answer and leaves status 0. An HTTP error is a complete answer
    // with a failing status.
    struct Case {
        std::string name;
        std::string url;
        float timeout;
        bool networkError;
        bool httpError;
        long status;
        std::string errorContains;
    };
    // "onnect" matches the word with either a capital or a small c. The short 0.2 time-out keeps
    // the hanging address from slowing the test.
    const Case cases[] = {
        {"http error", server_.url("/fail"), 4, false, true, 500, "HTTP 500"},
        {"connection refused", platformtest::refusedUrl("/echo"), 4, true, false, 0, "onnect"},
        {"time-out", server_.url("/hang"), 0.2f, true, false, 0, "timed out"},
        {"not http", "file:///etc/passwd", 4, true, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto response = http_->get(c.url, c.timeout);
        ASSERT_TRUE(waitFor(response));
        EXPECT_FALSE(response->succeeded());
        EXPECT_EQ(response->isNetworkError, c.networkError);
        EXPECT_EQ(response->isHttpError, c.httpError);
        EXPECT_EQ(response->status, c.status);
        EXPECT_NE(response->error.find(c.errorContains), std::string::npos) << response->error;
        if (c.httpError) {
            // The body of a failing answer is kept for the caller.
            EXPECT_EQ(response->body, "server fault");
        }
    }
}

TEST_F(HttpClientTest, CompletionHandlersRunOnceAndMayStartNewRequests) {
    int completions = 0;
    std::shared_ptr<const HttpResponse> second;
    // The handler captures locals by reference, so the test has to outlast it; waiting for the
    // second request guarantees that.
    auto first = http_->post(server_.url("/echo"), "one", "text/plain", {}, 4, [&](const HttpResponse& r) {
        ++completions;
        EXPECT_TRUE(r.succeeded());
        second = http_->post(server_.url("/echo"), "two", "text/plain");
    });
    // The second response is null until the first handler has run, hence the check before reading
    // done.
    ASSERT_TRUE(pumpUntil(eng(), *http_, [&] { return second && second->done; }));
    // Read after the extra frames of the second request, so a repeated call of the first handler
    // would show up here.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nlohmann::json::parse(second->body)["body"], "two");
    EXPECT_EQ(http_->activeCount(), 0u);
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsRefusedWithoutSending) {
    // A line break inside the value would end this header and begin another one.
    auto response = http_->post(server_.url("/echo"), "x", "text/plain", {{"deviceid", "a\r\nX-Injected: 1"}});
    // Even an immediate refusal is reported in the next frame, so callers see the same order as
    // for a real request.
    EXPECT_FALSE(response->done);
    frames(1);
    EXPECT_TRUE(response->done);
    EXPECT_TRUE(response->isNetworkError);
    EXPECT_EQ(response->error, "malformed header");
}

TEST_F(HttpClientTest, ShutdownCompletesOpenRequestsAsNetworkErrors) {
    // The long time-out makes sure that shutdown, not expiry, ends this request.
    auto response = http_->get(server_.url("/hang"), 30);
    frames(1);
    EXPECT_FALSE(response->done);
    stop();
    // No frame runs after stop(), so the shutdown itself must have completed the response.
    EXPECT_TRUE(response->done);
    EXPECT_TRUE(response->isNetworkError);
}

}  // namespace
