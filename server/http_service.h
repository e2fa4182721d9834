#pragma once
// The HTTP side of the service on Boost.Beast: a few I/O threads serve every connection as a
// coroutine, and the handlers that use the database run on a fixed pool of worker threads.
// Each request has a deadline for its head and one for the whole request, limits on its head
// and body (however the body is framed), and each client address a cap on open connections.
// Requests on one connection are answered in order; metrics and the log line are written before
// the answer. `stop()` closes the listening socket and idle connections and lets the requests
// under way finish until the drain deadline.

#include "server/router.h"
#include "server/service_context.h"

#include <memory>
#include <string>

namespace server {

class HttpService {
public:
    // Serves every route of the service.
    explicit HttpService(ServiceContext& context);
    // Serves the given routes only.
    HttpService(ServiceContext& context, Router router);
    ~HttpService();

    // Binds the listening socket (port 0 picks a free one). Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns once every connection is closed: true when all of them ended
    // on their own, false when the drain deadline cut some.
    bool run();
    // Safe from any thread, also before run().
    void stop();

private:
    struct Core;
    std::unique_ptr<Core> core_;
};

// Every route of the service.
Router serviceRoutes(ServiceContext& context);

}  // namespace server
