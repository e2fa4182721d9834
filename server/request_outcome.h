#pragma once
// What a route handler tells the access log about the request it is serving. Each HTTP worker
// thread serves one request at a time, so the outcome lives in thread-local storage from routing
// to the log line.

#include "server/rejection.h"

#include <chrono>
#include <optional>
#include <string>

namespace httplib {
struct Response;
}

namespace server {

struct RequestOutcome {
    std::string endpoint = "other";
    std::optional<Rejection> rejection;
    std::optional<std::chrono::steady_clock::time_point> start;
};

RequestOutcome& currentRequest();

// Answers with the rejection's HTTP status and a JSON error, and notes it for the log.
void reject(httplib::Response& response, Rejection rejection);

}  // namespace server
