#pragma once
// Route patterns under the configured base path. cpp-httplib matches routes as regular
// expressions, so the literal path is escaped.

#include <string>

namespace server {

// The path of `endpoint` under `basePath` ("/" + "stats" = "/stats").
std::string routePath(const std::string& basePath, const std::string& endpoint);
// The same path as a regular expression that matches only itself.
std::string routePattern(const std::string& basePath, const std::string& endpoint);

// The endpoint's name for metrics and logs ("stats", "settings", "healthz", ...), or "other".
std::string endpointName(const std::string& basePath, const std::string& path);

}  // namespace server
