#pragma once
// Runs the shredder executable as a child process for end-to-end tests.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessOutcome {
    int exitCode = -1;   // -1 when the process did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs `binary` with `arguments` in `workingFolder`; its output is kept in `logFile`.
ProcessOutcome runProcess(const std::string& binary, const std::vector<std::string>& arguments,
                          const std::filesystem::path& workingFolder, const std::filesystem::path& logFile);

}  // namespace testsupport
