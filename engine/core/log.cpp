/*
 * Filters each line by level, then hands it to stderr, a bounded list of problems and the attached
 * sinks, in that order. All of it works on one shared state that the setters change.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine::log {
namespace {

constexpr size_t kMaxProblems = 1000;

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool echo = true;
    int nextSinkId = 1;
    std::vector<std::pair<int, Sink>> sinks;
    std::vector<LogLine> problems;

    LogState() {
        const char* env = std::getenv("SHREDDER_LOG");
        if (env && std::strcmp(env, "debug") == 0) minimum = LogLevel::Debug;
    }
};

// Built on first use, so logging works even during static initialization; the environment is read
// just then.
LogState& state() {
    static LogState s;
    return s;
}

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    // A dropped line reaches nothing: with the minimum at Error, warnings are not kept as problems
    // either.
    if (level < s.minimum) return;
    LogLine line{level, std::string(text)};
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", prefix(level), line.text.c_str());
    if (level >= LogLevel::Warning) {
        // At the limit the oldest line goes, so the list keeps the latest 1000.
        if (s.problems.size() >= kMaxProblems) s.problems.erase(s.problems.begin());
        s.problems.push_back(line);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

void setMinimumLevel(LogLevel level) { state().minimum = level; }
void setEcho(bool echo) { state().echo = echo; }

int addSink(Sink sink) {
    LogState& s = state();
    // Ids are not reused after removal, so a stale id cannot remove a newer sink.
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    auto& sinks = state().sinks;
    std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

const std::vector<LogLine>& problems() { return state().problems; }
void clearProblems() { state().problems.clear(); }

}  // namespace engine::log
