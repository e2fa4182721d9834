/*
 * Joins paths as plain text, so the base path must bring its own closing slash.
 */
#include "server/route_paths.h"

namespace server {

std::string routePath(const std::string& basePath, const std::string& endpoint) { return basePath + endpoint; }

}  // namespace server
