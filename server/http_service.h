#pragma once
// The HTTP side of the service: cpp-httplib with every route, the body limit, the access log and
// the metrics. `stop()` closes the listening socket and lets the requests in flight finish.

#include "server/service_context.h"

#include <atomic>
#include <memory>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
}

namespace server {

class HttpService {
public:
    explicit HttpService(ServiceContext& context);
    ~HttpService();

    // Binds the listening socket (port 0 picks a free one). Returns the port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns when the requests in flight are done.
    bool run();
    // Safe from any thread, also before run().
    void stop();

private:
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    ServiceContext& context_;
    std::unique_ptr<httplib::Server> http_;
    // stop() may come before run() has started listening; these close that gap.
    std::atomic<bool> runStarted_{false};
    std::atomic<bool> runFinished_{false};
    std::atomic<bool> stopRequested_{false};
    int listenSocket_ = -1;
};

}  // namespace server
