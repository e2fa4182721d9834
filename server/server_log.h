#pragma once
// Structured log: one JSON object a line, with a UTC time stamp, a level and an event name.
// Keys, tokens and request bodies are never passed in here.

#include <nlohmann/json.hpp>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class ServerLog {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Without a sink, lines go to stderr.
    explicit ServerLog(Sink sink = {});

    void info(std::string_view event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    void warning(std::string_view event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    void error(std::string_view event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

private:
    void write(std::string_view level, std::string_view event, nlohmann::ordered_json fields);

    Sink sink_;
    std::mutex mutex_;
};

}  // namespace server
