#pragma once
// The shredder executable's flags.

#include "engine/runtime/runtime.h"

#include <optional>
#include <ostream>

namespace app {

struct Launch {
    engine::RuntimeOptions runtime;
    engine::RuntimeRun run;
};

// Fills `launch` from the flags, with the configuration file and the script read. Returns the
// exit code to end with at once (0 after --help, 2 for a bad flag, configuration or script,
// with the message written to `err`), or nothing to go on.
std::optional<int> parseCommandLine(int argc, const char* const* argv, Launch& launch, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
