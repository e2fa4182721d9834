#pragma once
// Closed-loop load on loopback: N clients, each on its own keep-alive connection, post the same
// prepared request again and again for a fixed time and time every answer.

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace server_bench {

struct LoadRequest {
    std::string path;
    httplib::Headers headers;
    std::string body;
    // Whether an answer counts as accepted.
    std::function<bool(const httplib::Result&)> accepted;
};

struct LoadResult {
    int64_t sent = 0;
    int64_t accepted = 0;
    double seconds = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    // Failed requests by cause: "status 503", "network: Read", ...
    std::map<std::string, int64_t> failures;
    double requestsPerSecond() const { return seconds > 0 ? accepted / seconds : 0; }
};

// `requestFor(client)` gives client number `client` its request (its own device).
LoadResult runLoad(int port, int clients, std::chrono::duration<double> duration,
                   const std::function<LoadRequest(int client)>& requestFor);

}  // namespace server_bench
