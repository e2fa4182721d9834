#pragma once
// Process-wide log with levels. Lines go to stderr and to any attached sinks; warnings and
// errors are also kept so dumps and smoke tests can show them.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void write(LogLevel level, std::string_view text);
inline void debug(std::string_view text) { write(LogLevel::Debug, text); }
inline void info(std::string_view text) { write(LogLevel::Info, text); }
inline void warning(std::string_view text) { write(LogLevel::Warning, text); }
inline void error(std::string_view text) { write(LogLevel::Error, text); }

// Lines below this level are dropped (default Info; Debug when SHREDDER_LOG=debug).
void setMinimumLevel(LogLevel level);
// Keeps stderr quiet (tests that provoke errors); sinks and the problem list still get them.
void setEcho(bool echo);

using Sink = std::function<void(const LogLine&)>;
int addSink(Sink sink);
void removeSink(int id);

// Warning and error lines written so far, oldest first (bounded).
const std::vector<LogLine>& problems();
void clearProblems();

}  // namespace log

// "{0} of {1}" with numbered placeholders, each argument streamed with operator<<.
template <class... Args>
std::string format(std::string_view pattern, const Args&... args) {
    std::vector<std::string> values;
    values.reserve(sizeof...(Args));
    auto toText = [](const auto& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    (values.push_back(toText(args)), ...);
    std::string result;
    result.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') digits = false;
                    else index = index * 10 + size_t(pattern[k] - '0');
                }
                if (digits && index < values.size()) {
                    result += values[index];
                    i = close;
                    continue;
                }
            }
        }
        result += pattern[i];
    }
    return result;
}

}  // namespace engine
