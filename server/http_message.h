#pragma once
// A request and its answer as the route handlers see them: plain data, no networking library.
// The HTTP core fills the request and writes the answer.

#include "server/rejection.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct HttpRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target before "?"
    std::string query;   // the target after "?", still encoded
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The client: the peer's address, or what a trusted proxy says about it.
    std::string clientAddress;
    // Whether the client reached us over TLS (a trusted proxy's word).
    bool secure = false;
    std::chrono::steady_clock::time_point received{};

    // The first header of that name (case does not matter), or nullptr.
    const std::string* header(std::string_view name) const;
    // The decoded value of a query parameter ("+" is a blank), or nothing.
    std::optional<std::string> queryParameter(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Why the request was turned away, for the metrics and the log.
    std::optional<Rejection> rejection;

    void setContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
    void redirect(const std::string& location, int redirectStatus) {
        status = redirectStatus;
        setHeader("Location", location);
    }
};

// Answers with the rejection's HTTP status and a JSON error naming its reason.
void reject(HttpResponse& response, Rejection rejection);

}  // namespace server
