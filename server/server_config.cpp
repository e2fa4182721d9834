/*
 * Reads the service's settings from a JSON file, normalizes them and checks them. loadConfigFile
 * lays the file's members over a ServerConfig that already holds values, so a missing or null
 * member leaves the old value standing. It checks types and the base path; limits and key format
 * wait for validateServiceConfig, which therefore belongs after the last change to the
 * configuration. Problems in the input are reported through return values. The last functions turn
 * stored settings into usable numbers, where a thread count of 0 lets the code pick one.
 */
#include "server/server_config.h"

#include "engine/core/json_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

namespace server {

namespace {

// Reads member `name` into `out` when present and not null; an error text when it has another
// type than `isType` accepts.
template <class T, class IsType>
std::optional<std::string> readMember(const nlohmann::ordered_json& j, const char* name, T& out, IsType isType,
                                      const char* expected) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return std::nullopt;
    // The type check comes before get, which throws on a mismatched type.
    if (!isType(*it)) return std::string("\"") + name + "\" must be " + expected;
    out = it->template get<T>();
    return std::nullopt;
}

std::optional<std::string> readString(const nlohmann::ordered_json& j, const char* name, std::string& out) {
    return readMember(j, name, out, [](const nlohmann::ordered_json& v) { return v.is_string(); }, "a string");
}

std::optional<std::string> readBool(const nlohmann::ordered_json& j, const char* name, bool& out) {
    return readMember(j, name, out, [](const nlohmann::ordered_json& v) { return v.is_boolean(); }, "true or false");
}

// nlohmann stores a non-negative integer as unsigned, so 8 passes while -1, 8.0 and "8" are
// refused.
std::optional<std::string> readCount(const nlohmann::ordered_json& j, const char* name, size_t& out) {
    return readMember(j, name, out, [](const nlohmann::ordered_json& v) { return v.is_number_unsigned(); }, "a whole number");
}

// An integer such as 5 is accepted and read as 5.0. Zero and negative numbers are refused, so 0
// cannot be used to switch a time limit off.
std::optional<std::string> readSeconds(const nlohmann::ordered_json& j, const char* name, double& out) {
    return readMember(j, name, out, [](const nlohmann::ordered_json& v) { return v.is_number() && v.get<double>() > 0; },
                      "a positive number of seconds");
}

std::optional<std::string> readAddresses(const nlohmann::ordered_json& j, const char* name,
                                         std::vector<std::string>& out) {
    auto isList = [](const nlohmann::ordered_json& v) {
        if (!v.is_array()) return false;
        for (const auto& item : v) {
            if (!item.is_string()) return false;
        }
        return true;
    };
    return readMember(j, name, out, isList, "a list of addresses");
}

}  // namespace

std::optional<std::string> loadConfigFile(const std::string& path, ServerConfig& config) {
    std::ifstream file(path);
    if (!file) return "cannot read configuration file " + path;
    std::stringstream text;
    text << file.rdbuf();
    std::string problem;
    nlohmann::ordered_json j = engine::parseJsonInput(text.str(), &problem);
    if (j.is_discarded()) return "configuration file " + path + " is " + problem;
    if (!j.is_object()) return "configuration file " + path + " is not a JSON object";

    // The path goes through a local copy, so config.basePath does not change until the text has
    // been normalized. Without the member, the present value is normalized again, which leaves "/"
    // as it is.
    std::string basePath = config.basePath;
    // The braces run all the reads, in this order, before the loop looks at the first result. An
    // error therefore does not stop later members from being stored: with a bad "threads" and a
    // good "queue_seconds", config holds the new queue time and the old thread count, and the
    // error names "threads".
    for (auto error : {readString(j, "android_key", config.androidKey), readString(j, "ios_key", config.iosKey),
                       readString(j, "admin_token", config.adminToken), readString(j, "base_path", basePath), readString(j, "database_url", config.databaseUrl),
                       readString(j, "submission_log", config.submissionLog),
                       readCount(j, "max_body_bytes", config.maxBodyBytes), readCount(j, "threads", config.threads),
                       readCount(j, "database_connections", config.databaseConnections),
                       readCount(j, "io_threads", config.ioThreads),
                       readCount(j, "max_header_bytes", config.maxHeaderBytes),
                       readCount(j, "max_header_count", config.maxHeaderCount),
                       readSeconds(j, "request_head_seconds", config.requestHeadSeconds),
                       readSeconds(j, "request_seconds", config.requestSeconds),
                       readSeconds(j, "write_seconds", config.writeSeconds),
                       readCount(j, "keep_alive_requests", config.keepAliveRequests),
                       readCount(j, "max_connections", config.maxConnections),
                       readCount(j, "max_connections_per_address", config.maxConnectionsPerAddress),
                       readCount(j, "max_queued_requests", config.maxQueuedRequests),
                       readSeconds(j, "queue_seconds", config.queueSeconds),
                       readSeconds(j, "drain_seconds", config.drainSeconds),
                       readSeconds(j, "database_timeout_seconds", config.databaseTimeoutSeconds),
                       readAddresses(j, "trusted_proxies", config.trustedProxies),
                       readBool(j, "access_log", config.accessLog)}) {
        if (error) return path + ": " + *error;
    }
    auto normalized = normalizeBasePath(basePath);
    if (!normalized) {
        return path + ": \"base_path\" must be a clean absolute path (\"/\", \"/api/v1\") of letters, digits, "
                      "\"-._~\" and \"/\"";
    }
    config.basePath = *normalized;
    return std::nullopt;
}

std::optional<std::string> parseListenAddress(const std::string& text, std::string& host, int& port) {
    // The last colon splits host from port, so "[::1]:8787" gives "[::1]" and "8787". A missing
    // colon, an empty host (":80") or an empty port ("host:") is refused.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return "expected HOST:PORT, got " + text;
    std::string hostPart = text.substr(0, colon);
    if (hostPart.size() > 2 && hostPart.front() == '[' && hostPart.back() == ']') {
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    }
    int value = -1;
    const char* begin = text.data() + colon + 1;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // from_chars takes neither leading spaces nor a plus sign. Text left over ("80x") shows in
    // ptr, overflow in ec, and a parsed "-1" or "70000" fails the range test. Port 0 is accepted.
    // The outputs are written after this check, so a refused address leaves them untouched.
    if (ec != std::errc() || ptr != end || value < 0 || value > 65535) return "invalid port in " + text;
    host = hostPart;
    port = value;
    return std::nullopt;
}

std::optional<std::string> normalizeBasePath(const std::string& path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    for (char c : path) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
        if (!allowed) return std::nullopt;
    }
    // The closing slash means that find below cannot fail. "/api/v1" becomes "/api/v1/" and is cut
    // into "api" (1 to 4) and "v1" (5 to 7); start then reaches 8, the size, and the loop ends.
    // "/" has no segment to check, while "//" yields an empty one and is refused.
    std::string normalized = path.back() == '/' ? path : path + "/";
    // Every segment between two slashes must be a name.
    for (size_t start = 1; start < normalized.size();) {
        size_t end = normalized.find('/', start);
        std::string_view segment(normalized.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
        start = end + 1;
    }
    return normalized;
}

bool isPlatformKey(const std::string& key) {
    if (key.size() != 16) return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Returns the first problem in this order. A default ServerConfig fails at once, as its keys are
// empty. A thread count of 0 passes because the functions below replace it.
std::optional<std::string> validateServiceConfig(const ServerConfig& config) {
    if (!isPlatformKey(config.androidKey)) return "\"android_key\" must be 16 lowercase hexadecimal digits";
    if (!isPlatformKey(config.iosKey)) return "\"ios_key\" must be 16 lowercase hexadecimal digits";
    if (config.maxBodyBytes == 0) return "\"max_body_bytes\" must be positive";
    if (config.maxHeaderBytes < 1024) return "\"max_header_bytes\" must be at least 1024";
    if (config.maxHeaderCount == 0) return "\"max_header_count\" must be positive";
    if (config.maxConnections == 0 || config.maxConnectionsPerAddress == 0) {
        return "\"max_connections\" and \"max_connections_per_address\" must be positive";
    }
    return std::nullopt;
}

size_t effectiveThreadCount(const ServerConfig& config) {
    if (config.threads > 0) return config.threads;
    unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, hence the guard before
    // subtracting from an unsigned. 16 cores give 15 threads; 4 cores give 3, raised to 8.
    return std::max<size_t>(8, cores > 1 ? cores - 1 : 1);
}

// Rounds to whole milliseconds and keeps at least 1: 2.5 seconds give 2500, while 0.0001 would
// round to 0 and leave no time at all.
std::chrono::milliseconds databaseTimeout(const ServerConfig& config) {
    return std::chrono::milliseconds(std::max<int64_t>(1, std::llround(config.databaseTimeoutSeconds * 1000)));
}

size_t effectiveIoThreadCount(const ServerConfig& config) { return config.ioThreads > 0 ? config.ioThreads : 2; }

}  // namespace server
