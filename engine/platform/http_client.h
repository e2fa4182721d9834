#pragma once
// HTTP requests on the libcurl multi interface, polled once per frame from the main loop
// (beginFrame); no threads of the game's own. Each request has a shared response that is filled
// in, and flagged done, on the main thread; a timed sequence waits for it:
//
//   auto response = http->post(url, body, "application/json", {{"deviceid", id}}, 4);
//   co_await engine::waitForResponse(response);
//   if (response->succeeded()) use(response->body);
//
// Only http and https addresses are followed; redirects are not. Header names and values may
// not hold line breaks (such a request fails at once as a network error). An answer whose
// decoded body grows past the request's `maxBodyBytes` is cut off and fails as a network error,
// so a small compressed answer cannot inflate without bound.

#include "engine/core/engine_system.h"
#include "engine/core/sequence.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "POST";  // "POST" or "GET"
    std::string url;
    std::string body;
    std::string contentType;
    HttpHeaders headers;
    float timeoutSeconds = 10;  // the whole exchange, connecting included
    size_t maxBodyBytes = kDefaultMaxBodyBytes;  // of the decoded answer

    static constexpr size_t kDefaultMaxBodyBytes = 1 << 20;
};

struct HttpResponse {
    bool done = false;
    bool isNetworkError = false;  // no answer: refused, timed out, unreachable, bad address
    bool isHttpError = false;     // an answer with status 400 or more
    long status = 0;              // 0 without an answer
    std::string body;
    std::string error;            // why it failed; empty on success
    bool succeeded() const { return done && !isNetworkError && !isHttpError; }
};

using HttpCompletion = std::function<void(const HttpResponse&)>;

class HttpClient : public EngineSystem {
public:
    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request; it is transferred while frames run. `onComplete` runs on the main thread
    // right after the response is flagged done.
    std::shared_ptr<const HttpResponse> send(HttpRequest request, HttpCompletion onComplete = {});
    std::shared_ptr<const HttpResponse> post(std::string url, std::string body, std::string contentType,
                                             HttpHeaders headers = {}, float timeoutSeconds = 10,
                                             HttpCompletion onComplete = {});
    std::shared_ptr<const HttpResponse> get(std::string url, float timeoutSeconds = 10, HttpCompletion onComplete = {});

    // Moves every transfer on and completes the finished ones. Runs in beginFrame.
    void poll();
    // Requests not completed yet (also those that failed at start and complete at the next poll).
    size_t activeCount() const { return transfers_.size() + failedAtStart_.size(); }
    // Waits on the transfers' sockets for at most `milliseconds` (returns at once when idle).
    // For loops with nothing else to do between polls, such as tests and tools.
    void waitForActivity(int milliseconds);

    void beginFrame() override { poll(); }
    // Drops every open transfer; their responses are flagged done as network errors.
    void shutdown() override;

private:
    struct Transfer;
    void finish(Transfer& transfer, int curlResult);

    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> failedAtStart_;
};

// `reference` (a relative URI reference such as "feed/submit") resolved against the absolute
// address `base` by the rules of RFC 3986; empty when either is malformed.
std::string resolveAddress(const std::string& base, const std::string& reference);

// Waits until the response is done.
inline ConditionAwaiter waitForResponse(std::shared_ptr<const HttpResponse> response) {
    return waitUntil([response = std::move(response)] { return response->done; });
}

}  // namespace engine
