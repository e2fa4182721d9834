/*
 * Builds each log line as JSON and hands it to the sink or to stderr. The three level methods
 * differ only in the level name they pass to write, which does the work. Lines are built in
 * parallel but put out one at a time.
 */
#include "server/server_log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace server {

namespace {

std::string utcTimestamp() {
    auto now = std::chrono::system_clock::now();
    auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    // gmtime_r fills the caller's struct, so threads can stamp lines at once without sharing a
    // buffer.
    gmtime_r(&seconds, &utc);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

}  // namespace

ServerLog::ServerLog(Sink sink) : sink_(std::move(sink)) {}

void ServerLog::info(std::string_view event, nlohmann::ordered_json fields) { write("info", event, std::move(fields)); }
void ServerLog::warning(std::string_view event, nlohmann::ordered_json fields) {
    write("warning", event, std::move(fields));
}
void ServerLog::error(std::string_view event, nlohmann::ordered_json fields) { write("error", event, std::move(fields)); }

void ServerLog::write(std::string_view level, std::string_view event, nlohmann::ordered_json fields) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["ts"] = utcTimestamp();
    line["level"] = level;
    line["event"] = event;
    // Fields that aren't an object are dropped. One named "ts", "level" or "event" replaces the
    // value set above.
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) line[key] = value;
    }
    // Replace invalid UTF-8 (it may come from a request) rather than throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Held while the sink runs, so a sink must not log through the same ServerLog.
    std::lock_guard<std::mutex> lock(mutex_);
    if (sink_) {
        sink_(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
}

}  // namespace server
