/*
 * Keeps the routes in a list and searches it in order, so the first of two equal entries wins.
 */
#include "server/router.h"

namespace server {

void Router::add(std::string method, std::string path, std::string name, Work work, Handler handler) {
    routes_.push_back({std::move(method), std::move(path), std::move(name), work, std::move(handler)});
}

// The pointer leads into routes_, which a later add may move, so register all routes before
// looking any up.
const Router::Route* Router::find(const std::string& method, const std::string& path) const {
    for (const Route& route : routes_) {
        if (route.path == path && route.method == method) return &route;
    }
    return nullptr;
}

std::string Router::nameOf(const std::string& path) const {
    for (const Route& route : routes_) {
        if (route.path == path) return route.name;
    }
    return "other";
}

}  // namespace server
