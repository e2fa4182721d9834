/*
 * Runs HTTP requests without blocking, on one libcurl multi handle. A request becomes a heap-held
 * transfer that waits in one of two places: the map of running transfers, or the list of those
 * that failed at start. Polling moves the running ones on, fills the responses of the finished
 * ones from both places, and only then calls their completions. Shutdown fills the remaining
 * responses as cancelled without calling completions. The caller and the transfer share the
 * response, so it outlives the transfer.
 */
#include "engine/platform/http_client.h"

#include "engine/core/log.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Both the client's constructor and resolveAddress can be the first user of libcurl, so each calls
// this; call_once makes the repeats harmless.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodyBuffer {
    std::string text;
    size_t limit = 0;
    bool overflowed = false;
};

// Receives decoded bytes; refusing them (returning less) ends the transfer with a write error.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    auto* body = static_cast<BodyBuffer*>(target);
    size_t bytes = size * count;
    // The text never grows past the limit, so the subtraction cannot wrap below zero. With a limit
    // of 10 and 8 bytes held, a chunk of 3 is refused whole, since 3 > 2, and the flag lets finish
    // tell this from other write errors.
    if (bytes > body->limit - body->text.size()) {
        body->overflowed = true;
        return 0;
    }
    body->text.append(data, bytes);
    return bytes;
}

bool hasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// Owns everything one request needs while libcurl works on it. The easy handle keeps raw pointers
// to the body, the receive buffer, the error buffer and the header list, so a transfer must stay
// at one address; it is therefore held by unique_ptr and only the pointer moves.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    std::shared_ptr<HttpResponse> response = std::make_shared<HttpResponse>();
    HttpCompletion onComplete;
    BodyBuffer received;
    std::string startError;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes first because it still refers to the header list. It must have left the
        // multi handle by now, which poll and shutdown see to.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Sets every option; the reason when the request cannot be made.
    std::string configure() {
        if (request.method != "POST" && request.method != "GET") return "unsupported method " + request.method;
        if (hasLineBreak(request.contentType)) return "line break in the content type";
        // A line break would end the header early and start another, and a colon in the name would
        // shift where the value begins. These checks come before the handle is created, so a
        // refused request has a null one.
        for (const auto& [name, value] : request.headers)
            if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos)
                return "malformed header";
        easy = curl_easy_init();
        if (!easy) return "cannot create a transfer";
        // libcurl takes a timeout of 0 as "no limit" for the whole transfer, so the value is kept
        // at 1 ms or more: 4 seconds give 4000, while 0.0004 seconds would round down to 0 and
        // become 1.
        long timeout = std::max(1L, long(request.timeoutSeconds * 1000.0f));
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which could disturb the rest of the
        // process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
        // A redirect is handed back as it came: status 302 is below 400, so finish does not mark
        // it as an error.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        received.limit = request.maxBodyBytes;
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        // Lets libcurl refuse an answer by its announced size, before the body arrives. appendBody
        // still has to count, because the size may not be announced and the decoded body can be
        // larger.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body contain zero bytes. libcurl does not copy the data
            // given to POSTFIELDS, so request.body must not change while the transfer runs.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            // Removes the "Expect: 100-continue" header that libcurl may add to larger posts,
            // which would hold the body back while it waits for the server's go-ahead.
            headers = curl_slist_append(headers, "Expect:");
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        if (!request.contentType.empty())
            headers = curl_slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return {};
    }
};

HttpClient::HttpClient() {
    initialiseCurlOnce();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    shutdown();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Never reports a failure directly: a request that cannot start is queued with its reason and
// completes at the next poll. The caller thus always has its response before the completion runs,
// whether the start worked or not.
std::shared_ptr<const HttpResponse> HttpClient::send(HttpRequest request, HttpCompletion onComplete) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->onComplete = std::move(onComplete);
    std::shared_ptr<const HttpResponse> response = transfer->response;
    std::string problem = transfer->configure();
    if (problem.empty() && curl_multi_add_handle(static_cast<CURLM*>(multi_), transfer->easy) != CURLM_OK)
        problem = "cannot start the transfer";
    if (!problem.empty()) {
        transfer->startError = problem;
        failedAtStart_.push_back(std::move(transfer));
        return response;
    }
    // libcurl's messages name a transfer by its easy handle, so that handle is the key by which
    // poll finds the owner.
    void* key = transfer->easy;
    transfers_[key] = std::move(transfer);
    return response;
}

std::shared_ptr<const HttpResponse> HttpClient::post(std::string url, std::string body, std::string contentType,
                                                     HttpHeaders headers, float timeoutSeconds,
                                                     HttpCompletion onComplete) {
    HttpRequest request;
    request.url = std::move(url);
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.headers = std::move(headers);
    request.timeoutSeconds = timeoutSeconds;
    return send(std::move(request), std::move(onComplete));
}

std::shared_ptr<const HttpResponse> HttpClient::get(std::string url, float timeoutSeconds, HttpCompletion onComplete) {
    HttpRequest request;
    request.method = "GET";
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    return send(std::move(request), std::move(onComplete));
}

// Turns the outcome into response fields, testing the most specific cause first. A start error
// wins over the curl result, so callers with such an error pass CURLE_OK, and the handle, which
// may be null then, is not touched.
void HttpClient::finish(Transfer& transfer, int curlResult) {
    HttpResponse& response = *transfer.response;
    response.body = std::move(transfer.received.text);
    if (!transfer.startError.empty()) {
        response.isNetworkError = true;
        response.error = transfer.startError;
    } else if (transfer.received.overflowed || curlResult == CURLE_FILESIZE_EXCEEDED) {
        response.isNetworkError = true;
        // Drops the part received so far, so a cut-off body cannot be taken for a whole one.
        response.body.clear();
        response.error = "answer larger than " + std::to_string(transfer.request.maxBodyBytes) + " bytes";
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (curlResult != CURLE_OK) {
        response.isNetworkError = true;
        // The error buffer holds the more detailed text, but libcurl does not fill it for every
        // failure; the general text for the code stands in.
        response.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(CURLcode(curlResult));
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
    } else {
        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        if (status >= 400) {
            response.isHttpError = true;
            response.error = "HTTP " + std::to_string(status);
        }
    }
    // Set last, so the other fields are already filled in when the response counts as done.
    response.done = true;
}

void HttpClient::poll() {
    // Taking the list out first means that a completion which starts another failing request adds
    // to an empty member, to be handled at the next poll, and not to the list being walked.
    std::vector<std::unique_ptr<Transfer>> finished = std::move(failedAtStart_);
    failedAtStart_.clear();
    for (auto& transfer : finished) finish(*transfer, CURLE_OK);
    if (!transfers_.empty()) {
        CURLM* multi = static_cast<CURLM*>(multi_);
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(message->easy_handle);
            if (it == transfers_.end()) continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            transfers_.erase(it);
            // The message belongs to the multi handle and is no longer valid once its easy handle
            // is removed, so the result is read before that call.
            finish(*transfer, message->data.result);
            curl_multi_remove_handle(multi, transfer->easy);
            finished.push_back(std::move(transfer));
        }
    }
    // Completions may start new requests; they run after the bookkeeping above.
    for (auto& transfer : finished) {
        if (!transfer->onComplete) continue;
        // Caught for each completion, so that one failing handler does not keep the others from
        // running.
        try {
            transfer->onComplete(*transfer->response);
        } catch (const std::exception& e) {
            log::error(std::string("Exception in an HTTP completion handler: ") + e.what());
        }
    }
}

void HttpClient::waitForActivity(int milliseconds) {
    // Requests that failed at start have no socket to wait on and need only a poll, so waiting
    // would just delay them.
    if (transfers_.empty() || !failedAtStart_.empty()) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

// The last path segment of the base is replaced unless it ends in a slash: "feed/submit" against
// the path "/api/v1" gives "/api/feed/submit", against "/api/v1/" it gives "/api/v1/feed/submit".
std::string resolveAddress(const std::string& base, const std::string& reference) {
    initialiseCurlOnce();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
    // Setting a relative reference on a handle that holds an address resolves it.
    if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) return {};
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return {};
    std::string resolved = text;
    curl_free(text);
    return resolved;
}

// Running it twice does no harm, as the second call finds both containers empty; the destructor
// relies on this. It has to come before the multi handle is cleaned up, because each easy handle
// is removed from it here.
void HttpClient::shutdown() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& [key, transfer] : transfers_) {
        curl_multi_remove_handle(multi, transfer->easy);
        // Makes finish take the start-error branch, so the CURLE_OK passed below is not read as
        // success.
        transfer->startError = "cancelled at shutdown";
        finish(*transfer, CURLE_OK);
    }
    transfers_.clear();
    for (auto& transfer : failedAtStart_) finish(*transfer, CURLE_OK);
    failedAtStart_.clear();
}

}  // namespace engine
