/*
 * Joins base path and endpoint in one place, so that route patterns and the names looked up from
 * request paths agree.
 */
#include "server/route_paths.h"

#include <string_view>

namespace server {

std::string routePath(const std::string& basePath, const std::string& endpoint) { return basePath + endpoint; }

std::string routePattern(const std::string& basePath, const std::string& endpoint) {
    std::string pattern;
    for (char c : routePath(basePath, endpoint)) {
        // For example, "/v1.0/stats" becomes "/v1\.0/stats"; a bare "." would match any character
        // there.
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string endpointName(const std::string& basePath, const std::string& path) {
    for (const char* endpoint : {"devices/init", "feed/submit", "stats", "settings", "dashboard"}) {
        if (path == routePath(basePath, endpoint)) return endpoint;
    }
    // Compared without the base path: under "/api/", "/api/healthz" is "other".
    if (path == "/healthz") return "healthz";
    if (path == "/metrics") return "metrics";
    return "other";
}

}  // namespace server
