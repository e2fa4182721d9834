/*
 * Wires the service's parts together by hand and runs them on one background thread. The
 * constructor builds storage, health check, context and HTTP service in that order, since each is
 * handed to a later one by reference, and returns once the port is bound. Log lines arrive through
 * a callback that shares a mutex with logLines.
 */
#include "tests/server/support/running_server.h"

#include <stdexcept>

namespace server_test {

server::ServerConfig testConfig() {
    server::ServerConfig config;
    config.androidKey = kAndroidKey;
    config.iosKey = kIosKey;
    config.adminToken = kAdminToken;
    config.threads = 8;
    config.databaseConnections = 4;
    return config;
}

RunningServer::RunningServer(const std::string& databaseUrl, server::ServerConfig config, Routes routes)
    : config_(std::move(config)), log_([this](const std::string& line) {
          std::lock_guard<std::mutex> lock(logMutex_);
          lines_.push_back(line);
      }) {
    config_.databaseUrl = databaseUrl;
    // A connection count of 0 means one connection for each service thread.
    size_t connections =
        config_.databaseConnections > 0 ? config_.databaseConnections : server::effectiveThreadCount(config_);
    storage_ = server::openStorage(databaseUrl, connections, server::databaseTimeout(config_));
    health_ = std::make_unique<server::DatabaseHealth>([this] { return storage_->openConnection(server::kHealthCheckTimeout); });
    context_ = std::make_unique<server::ServiceContext>(config_, *storage_, *health_, metrics_, log_,
                                                        [this] { return now_.load(); });
    if (!config_.submissionLog.empty()) {
        loggedStats_ = std::make_unique<server::LoggedStats>(*storage_, config_.submissionLog, log_);
        context_->loggedStats = loggedStats_.get();
    }
    service_ = routes ? std::make_unique<server::HttpService>(*context_, routes(*context_))
                      : std::make_unique<server::HttpService>(*context_);
    // Port 0 asks the system for a free port; the bound number is what port() returns.
    port_ = service_->bind("127.0.0.1", 0);
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { service_->run(); });
}

RunningServer::~RunningServer() {
    // run() occupies the thread until the service is stopped, so joining first would wait forever.
    service_->stop();
    thread_.join();
}

std::vector<std::string> RunningServer::logLines() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return lines_;
}

}  // namespace server_test
