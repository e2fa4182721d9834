#pragma once
// The service's settings: command-line flags over a JSON configuration file. The file may be
// the game's own configuration; members the service does not know are ignored.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct ServerConfig {
    std::string listenHost = "127.0.0.1";
    int listenPort = 8787;
    // "--db" wins over "database_url" in the file.
    std::string databaseUrl = "sqlite:shredder-server.db";
    // AES-128 keys (16 bytes each) of the two platforms' registration bodies and device headers.
    std::string androidKey;
    std::string iosKey;
    // Empty: the dashboard is switched off.
    std::string adminToken;
    // Always starts and ends with "/".
    std::string basePath = "/";
    size_t maxBodyBytes = 64 * 1024;
    // Worker threads for the handlers that use the database; 0 picks one per core (at least 8).
    size_t threads = 0;
    // Threads that run the network side (accepting, reading, writing); 0 picks 2.
    size_t ioThreads = 0;
    // One log line for every answered request, not only for rejections and failures.
    bool accessLog = true;
    // Database connections of the PostgreSQL engine; 0 matches the worker threads.
    size_t databaseConnections = 0;

    // What one client may send and how long it may take.
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxHeaderCount = 64;
    double requestHeadSeconds = 10;  // from waiting for a request to the end of its head
    double requestSeconds = 30;      // from waiting for a request to the end of its body
    double writeSeconds = 30;        // to write one answer
    size_t keepAliveRequests = 1000; // requests on one connection before it is closed
    // Open connections, overall and from one client address; more are refused with a 503.
    size_t maxConnections = 4096;
    size_t maxConnectionsPerAddress = 256;
    // Requests waiting for a worker; more get a 503 at once. One that waited longer than
    // `queueSeconds` is answered 503 without being run.
    size_t maxQueuedRequests = 1024;
    double queueSeconds = 5;
    // After SIGTERM: how long requests already under way may take before their connections are cut.
    double drainSeconds = 10;
    // How long a database operation may take: connecting, waiting for a pooled connection, one
    // statement. Beyond that the request gets a 503.
    double databaseTimeoutSeconds = 5;
    // A folder for the local submission log: statistics are answered once they are on this disk
    // and loaded into the database in the background. Empty: straight into the database.
    std::string submissionLog;
    // Addresses of reverse proxies whose X-Forwarded-For and X-Forwarded-Proto are believed.
    std::vector<std::string> trustedProxies;
};

// Fills `config` from the JSON file. Returns an error text, or nothing on success.
std::optional<std::string> loadConfigFile(const std::string& path, ServerConfig& config);

// "HOST:PORT" (IPv6 hosts in brackets). Returns an error text, or nothing on success.
std::optional<std::string> parseListenAddress(const std::string& text, std::string& host, int& port);

// The base path with a trailing "/": "/" and "/api/v1/" from "/", "/api/v1" or "/api/v1/".
// Nothing unless it is a clean absolute path: it starts with "/", has no empty, "." or ".."
// segment, and holds only letters, digits, "-", ".", "_", "~" and "/".
std::optional<std::string> normalizeBasePath(const std::string& path);

// Whether `key` is a platform key: 16 lowercase hexadecimal digits.
bool isPlatformKey(const std::string& key);

// Checks what the HTTP service needs. Returns an error text, or nothing when usable.
std::optional<std::string> validateServiceConfig(const ServerConfig& config);

size_t effectiveThreadCount(const ServerConfig& config);
std::chrono::milliseconds databaseTimeout(const ServerConfig& config);
// How long the health check's own connection waits for the database.
inline constexpr std::chrono::milliseconds kHealthCheckTimeout{500};
size_t effectiveIoThreadCount(const ServerConfig& config);

}  // namespace server
