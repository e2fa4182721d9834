/*
 * Lays a JSON file over the defaults in a ServerConfig and checks the values. Failures come back
 * as texts, and an empty optional means success, except in normalizeBasePath, where it means a
 * refused path. Loading checks only JSON types and the base path; key lengths and the body limit
 * wait for validateServiceConfig, so a configuration needs both calls.
 */
#include "server/server_config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

namespace server {

namespace {

// Reads member `name` into `out` when present and not null; an error text when it has another
// type than `isType` accepts.
template <class T, class IsType>
std::optional<std::string> readMember(const nlohmann::json& j, const char* name, T& out, IsType isType,
                                      const char* expected) {
    auto it = j.find(name);
    // An absent or null member keeps the value `out` already has, which is how the defaults
    // survive.
    if (it == j.end() || it->is_null()) return std::nullopt;
    // Checked before the conversion, because get() throws on a wrong type and would silently cut
    // 2.5 down to 2 for a count.
    if (!isType(*it)) return std::string("\"") + name + "\" must be " + expected;
    out = it->template get<T>();
    return std::nullopt;
}

std::optional<std::string> readString(const nlohmann::json& j, const char* name, std::string& out) {
    return readMember(j, name, out, [](const nlohmann::json& v) { return v.is_string(); }, "a string");
}

std::optional<std::string> readBool(const nlohmann::json& j, const char* name, bool& out) {
    return readMember(j, name, out, [](const nlohmann::json& v) { return v.is_boolean(); }, "true or false");
}

std::optional<std::string> readCount(const nlohmann::json& j, const char* name, size_t& out) {
    // The parser stores whole numbers from 0 up as unsigned, so 8 passes while -1 and 8.0 are
    // refused.
    return readMember(j, name, out, [](const nlohmann::json& v) { return v.is_number_unsigned(); }, "a whole number");
}

}  // namespace

std::optional<std::string> loadConfigFile(const std::string& path, ServerConfig& config) {
    std::ifstream file(path);
    if (!file) return "cannot read configuration file " + path;
    std::stringstream text;
    text << file.rdbuf();
    // The `false` makes malformed JSON come back as a discarded value instead of an exception.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "configuration file " + path + " is not a JSON object";

    // Read into a copy, so a path that fails normalization never reaches `config`.
    std::string basePath = config.basePath;
    // The list runs all the reads, in order, before the loop looks at the first result. After an
    // error, `config` may therefore already hold the file's other members.
    for (auto error : {readString(j, "android_key", config.androidKey), readString(j, "ios_key", config.iosKey),
                       readString(j, "admin_token", config.adminToken), readString(j, "base_path", basePath), readString(j, "database_url", config.databaseUrl),
                       readCount(j, "max_body_bytes", config.maxBodyBytes), readCount(j, "threads", config.threads),
                       readCount(j, "database_connections", config.databaseConnections),
                       readBool(j, "access_log", config.accessLog)}) {
        if (error) return path + ": " + *error;
    }
    auto normalized = normalizeBasePath(basePath);
    if (!normalized) return path + ": \"base_path\" may hold only letters, digits, \"-._~\" and \"/\"";
    config.basePath = *normalized;
    return std::nullopt;
}

std::optional<std::string> parseListenAddress(const std::string& text, std::string& host, int& port) {
    // Splits at the last colon, since an IPv6 host has its own: "[::1]:8080" gives "[::1]" and
    // "8080", and the brackets come off below.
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
    // `ptr != end` refuses trailing text such as "80x". Port 0 is accepted.
    if (ec != std::errc() || ptr != end || value < 0 || value > 65535) return "invalid port in " + text;
    host = hostPart;
    port = value;
    return std::nullopt;
}

std::optional<std::string> normalizeBasePath(const std::string& path) {
    for (char c : path) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
        if (!allowed) return std::nullopt;
    }
    std::string normalized = path;
    // "api" becomes "/api" and then "/api/"; an empty path becomes "/", which already ends in a
    // slash and gets no second one.
    if (normalized.empty() || normalized.front() != '/') normalized.insert(normalized.begin(), '/');
    if (normalized.back() != '/') normalized.push_back('/');
    return normalized;
}

std::optional<std::string> validateServiceConfig(const ServerConfig& config) {
    if (config.androidKey.size() != 16) return "\"android_key\" must be 16 characters (an AES-128 key)";
    if (config.iosKey.size() != 16) return "\"ios_key\" must be 16 characters (an AES-128 key)";
    if (config.maxBodyBytes == 0) return "\"max_body_bytes\" must be positive";
    return std::nullopt;
}

size_t effectiveThreadCount(const ServerConfig& config) {
    if (config.threads > 0) return config.threads;
    unsigned cores = std::thread::hardware_concurrency();
    // 12 cores give 11 threads and 4 cores give 8. A core count of 0, meaning unknown, also ends
    // at 8.
    return std::max<size_t>(8, cores > 1 ? cores - 1 : 1);
}

}  // namespace server
