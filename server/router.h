#pragma once
// Which handler answers a method and path. Paths match exactly; a handler that touches the
// database is marked so, and the HTTP core runs it on the worker threads instead of an I/O thread.

#include "server/http_message.h"

#include <functional>
#include <string>
#include <vector>

namespace server {

class Router {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    enum class Work { Quick, Blocking };

    struct Route {
        std::string method;
        std::string path;
        std::string name;  // for metrics and logs: "stats", "healthz", ...
        Work work = Work::Quick;
        Handler handler;
    };

    void add(std::string method, std::string path, std::string name, Work work, Handler handler);
    // The route of this method and path, or nullptr.
    const Route* find(const std::string& method, const std::string& path) const;
    // The name of the route at this path under any method, or "other".
    std::string nameOf(const std::string& path) const;

private:
    std::vector<Route> routes_;
};

}  // namespace server
