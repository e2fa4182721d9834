#include "server/route_paths.h"

#include <string_view>

namespace server {

std::string routePath(const std::string& basePath, const std::string& endpoint) { return basePath + endpoint; }

std::string routePattern(const std::string& basePath, const std::string& endpoint) {
    std::string pattern;
    for (char c : routePath(basePath, endpoint)) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

}  // namespace server
