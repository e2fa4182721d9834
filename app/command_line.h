#pragma once
// The shredder executable's flags.

#include "engine/platform/automation/game_session.h"

#include <optional>
#include <ostream>

namespace app {

// Fills `options` from the flags. Returns the exit code to end with at once (0 after --help,
// 2 for a bad flag, with the message written to `err`), or nothing to go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, engine::LaunchOptions& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace app
