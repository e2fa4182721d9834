#pragma once
// The shredder executable's flags.

#include "engine/runtime/runtime.h"

#include <optional>
#include <string>
#include <utility>
#include <ostream>

namespace app {

struct Launch {
    engine::RuntimeOptions runtime;
    engine::RuntimeRun run;
};

constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 16384;

// "720x1280" as width and height; nothing when malformed or a side is out of range.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text);

constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 0.5;

// "1/60" or "0.0125" as seconds; nothing when malformed or outside kMinFrameTime..kMaxFrameTime.
std::optional<float> parseFrameTime(const std::string& text);

// Fills `launch` from the flags, with the configuration file and the script read. Returns the
// exit code to end with at once (0 after --help, 2 for a bad flag, configuration or script,
// with the message written to `err`), or nothing to go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, Launch& launch, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
