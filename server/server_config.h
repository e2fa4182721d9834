#pragma once
// The service's settings: command-line flags over a JSON configuration file. The file may be
// the game's own configuration; members the service does not know are ignored.

#include <cstddef>
#include <optional>
#include <string>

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
    // HTTP worker threads; 0 picks one per core (at least 8).
    size_t threads = 0;
    // One log line for every answered request, not only for rejections and failures.
    bool accessLog = true;
    // Database connections of the PostgreSQL engine; 0 matches the worker threads.
    size_t databaseConnections = 0;
};

// Fills `config` from the JSON file. Returns an error text, or nothing on success.
std::optional<std::string> loadConfigFile(const std::string& path, ServerConfig& config);

// "HOST:PORT" (IPv6 hosts in brackets). Returns an error text, or nothing on success.
std::optional<std::string> parseListenAddress(const std::string& text, std::string& host, int& port);

// "/", "/api/" from "", "api", "/api", "api/"; nothing when it holds other characters than
// letters, digits, "-", ".", "_", "~" and "/".
std::optional<std::string> normalizeBasePath(const std::string& path);

// Checks what the HTTP service needs. Returns an error text, or nothing when usable.
std::optional<std::string> validateServiceConfig(const ServerConfig& config);

size_t effectiveThreadCount(const ServerConfig& config);

}  // namespace server
