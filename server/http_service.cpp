/*
 * Configures the httplib server, registers the routes and sees each request from routing to its
 * log line. The pre-routing handler starts a RequestOutcome, which logRequest() reads after the
 * answer, turns into metrics and a log entry, and clears. bind() must succeed before run(), which
 * blocks until stop() is called from another thread or listening fails. The handlers hold
 * references to the context and to this object, so both must outlive the serving.
 */
#include "server/http_service.h"

#include "server/api_routes.h"
#include "server/dashboard_routes.h"
#include "server/operations_routes.h"
#include "server/request_outcome.h"
#include "server/route_paths.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace server {

namespace {

// A kept-alive connection occupies a pool thread while it idles, so a short limit frees threads
// for other clients.
constexpr time_t kKeepAliveSeconds = 2;
// cpp-httplib is built with a listen backlog of 5, which drops connections of a burst of clients.
constexpr int kListenBacklog = 1024;
constexpr size_t kKeepAliveRequests = 1000;

// The reason for answers that httplib itself gave before any route ran.
std::optional<RejectReason> reasonOfStatus(int status) {
    if (status == 404) return RejectReason::UnknownEndpoint;
    if (status == 413) return RejectReason::OversizedBody;
    return std::nullopt;
}

}  // namespace

HttpService::HttpService(ServiceContext& context) : context_(context), http_(std::make_unique<httplib::Server>()) {
    size_t threads = effectiveThreadCount(context.config);
    // httplib calls this when it starts listening and takes ownership of the raw pointer.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(context.config.maxBodyBytes);
    http_->set_keep_alive_timeout(kKeepAliveSeconds);
    http_->set_keep_alive_max_count(kKeepAliveRequests);
    http_->set_tcp_nodelay(true);
    // Keeps the listening socket's number so bind() can widen its backlog (listen() again on a
    // listening socket only changes the backlog). Also what httplib's default options do.
    http_->set_socket_options([this](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = socket;
    });

    // The outcome record is reused from request to request, so it is wiped before being filled.
    // Returning Unhandled lets normal routing go on.
    http_->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        RequestOutcome& outcome = currentRequest();
        outcome = RequestOutcome{};
        outcome.endpoint = endpointName(context_.config.basePath, request.path);
        outcome.start = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Called for error statuses. A body already written by a route is kept; only an empty 404 or
    // 413 gets one here, and other statuses stay as they are.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        if (auto reason = reasonOfStatus(response.status)) {
            reject(response, {*reason, response.status == 404 ? "no such endpoint" : "body is larger than allowed"});
        }
    });
    // An unexpected exception in a handler: a 500 without its text, which goes to the log only.
    http_->set_exception_handler([this](const httplib::Request& request, httplib::Response& response,
                                        std::exception_ptr error) {
        std::string what = "unknown exception";
        // Rethrowing is the only way to read the text out of an exception_ptr. Something not
        // derived from std::exception keeps the default text.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        context_.log.error("handler_failed", {{"path", request.path}, {"error", what}});
        response.status = 500;
        response.set_content(R"({"error":"internal"})", "application/json");
    });
    http_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });

    registerApiRoutes(*http_, context_);
    registerOperationsRoutes(*http_, context_);
    registerDashboardRoutes(*http_, context_);
}

// Defined here because the header only forward-declares httplib::Server, and unique_ptr needs the
// complete type to delete it.
HttpService::~HttpService() = default;

// Runs once the response is settled. A request that httplib refused before routing has no start
// time and counts as 0 seconds. Milliseconds keep two decimals: 0.0123456 s becomes 1234.56,
// rounds to 1235 and is logged as 12.35.
void HttpService::logRequest(const httplib::Request& request, const httplib::Response& response) {
    RequestOutcome& outcome = currentRequest();
    double seconds = 0;
    if (outcome.start) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - *outcome.start).count();
    }
    int status = response.status;
    std::optional<Rejection> rejection = outcome.rejection;
    if (!rejection && status >= 400) {
        if (auto reason = reasonOfStatus(status)) {
            rejection = Rejection{*reason, status == 404 ? "no such endpoint" : "body is larger than allowed"};
        }
    }
    context_.metrics.recordRequest(outcome.endpoint, status, seconds);

    // The path only: a query string may carry the admin token.
    nlohmann::ordered_json fields = {{"method", request.method},
                                     {"path", request.path},
                                     {"status", status},
                                     {"ms", std::round(seconds * 1e5) / 100},
                                     {"remote", request.remote_addr}};
    // A known rejection is logged with its reason, any other error status without one. Successful
    // requests are logged only if accessLog is on, though their metrics are recorded either way.
    if (rejection) {
        context_.metrics.recordRejection(rejection->reason);
        fields["reason"] = reasonName(rejection->reason);
        fields["detail"] = rejection->detail;
        context_.log.warning("request_rejected", std::move(fields));
    } else if (status >= 400) {
        context_.log.warning("request_failed", std::move(fields));
    } else if (context_.config.accessLog) {
        context_.log.info("request", std::move(fields));
    }
    // A later request may fail before the pre-routing handler runs; without this it would be
    // logged with this one's endpoint and start time.
    outcome = RequestOutcome{};
}

// The socket option callback has stored listenSocket_ by the time the bind call succeeds. With
// port 0 the result is the port the system picked, so callers should use the return value and not
// their argument.
int HttpService::bind(const std::string& host, int port) {
    int bound = port == 0 ? http_->bind_to_any_port(host.c_str()) : (http_->bind_to_port(host.c_str(), port) ? port : -1);
    if (bound > 0 && listenSocket_ >= 0) ::listen(listenSocket_, kListenBacklog);
    return bound;
}

bool HttpService::run() {
    // Set before stopRequested_ is read, while stop() writes and reads the two flags in the
    // opposite order. So at least one side sees the other: either run() skips listening or stop()
    // waits for it.
    runStarted_ = true;
    bool clean = stopRequested_ ? true : http_->listen_after_bind();
    runFinished_ = true;
    return clean;
}

// httplib ignores a stop while it is not running, so this waits until listening has begun.
// runFinished_ ends the wait when listening failed or was skipped. Before run() has started, the
// flag alone is enough.
void HttpService::stop() {
    stopRequested_ = true;
    if (!runStarted_) return;
    while (!http_->is_running() && !runFinished_) std::this_thread::yield();
    http_->stop();
}

}  // namespace server
