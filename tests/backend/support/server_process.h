#pragma once
// The shredder-server executable on a free loopback port over a fresh SQLite database, as the
// game's local back end, and read-only queries of that database.

#include <sys/types.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backendtest {

struct ServerKeys {
    std::string android = "5b0c9e2f7a61d384";
    std::string ios = "e17a4c02b9d35f68";
    std::string adminToken = "local-dashboard-token-4f1c";
};

class ServerProcess {
public:
    // Starts the server with its data in `folder` and returns once it listens (it says so in its
    // "listening" log line, which also names the port). Throws when it exits before that.
    ServerProcess(const std::filesystem::path& folder, ServerKeys keys = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT/", where the game's endpoints live.
    std::string baseUrl() const;
    const ServerKeys& keys() const { return keys_; }
    const std::filesystem::path& database() const { return database_; }
    // Its log lines so far.
    std::string log() const;

private:
    ServerKeys keys_;
    std::filesystem::path database_;
    pid_t pid_ = -1;
    int port_ = -1;
    int output_ = -1;
    mutable std::mutex mutex_;
    std::string log_;
    std::thread reader_;
};

// Every row of `sql` on the database file, values as text ("" for NULL).
std::vector<std::vector<std::string>> queryDatabase(const std::filesystem::path& database, const std::string& sql);

}  // namespace backendtest
