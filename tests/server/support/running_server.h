#pragma once
// The service running inside the test process on a free loopback port, on a fixed clock, with
// its log lines collected.

#include "server/http_service.h"
#include "server/metrics.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/service_context.h"
#include "server/storage.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace server_test {

// Keys of the test configuration.
inline constexpr const char* kAndroidKey = "a1b2c3d4e5f60718";
inline constexpr const char* kIosKey = "0f1e2d3c4b5a6978";
inline constexpr const char* kAdminToken = "test-admin-token-0123456789";
// 2026-03-14 12:00:00 UTC
inline constexpr int64_t kTestNow = 1773489600;

server::ServerConfig testConfig();

class RunningServer {
public:
    using Routes = std::function<server::Router(server::ServiceContext&)>;
    // `routes` replaces the service's own routes (benchmarks).
    RunningServer(const std::string& databaseUrl, server::ServerConfig config = testConfig(), Routes routes = {});
    ~RunningServer();

    int port() const { return port_; }
    server::Storage& storage() { return *storage_; }
    server::Metrics& metrics() { return metrics_; }
    // Set when the configuration names a submission log.
    server::LoggedStats* loggedStats() { return loggedStats_.get(); }
    const server::ServerConfig& config() const { return config_; }
    void setNow(int64_t now) { now_ = now; }
    std::vector<std::string> logLines();

private:
    server::ServerConfig config_;
    std::atomic<int64_t> now_{kTestNow};
    std::mutex logMutex_;
    std::vector<std::string> lines_;
    server::ServerLog log_;
    server::Metrics metrics_;
    std::unique_ptr<server::Storage> storage_;
    std::unique_ptr<server::DatabaseHealth> health_;
    std::unique_ptr<server::ServiceContext> context_;
    std::unique_ptr<server::LoggedStats> loggedStats_;
    std::unique_ptr<server::HttpService> service_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace server_test
