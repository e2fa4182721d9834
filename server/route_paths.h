#pragma once
// Paths of the endpoints under the configured base path.

#include <string>

namespace server {

// The path of `endpoint` under `basePath` ("/" + "stats" = "/stats").
std::string routePath(const std::string& basePath, const std::string& endpoint);

}  // namespace server
