#pragma once
// Runs a program without a shell and collects its exit code and output (stdout and stderr).

#include <string>
#include <sys/types.h>
#include <vector>

namespace server_test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

ProcessResult runProcess(const std::vector<std::string>& command);

// A program running in the background, its stderr and stdout sent to `logPath`.
class BackgroundProcess {
public:
    BackgroundProcess(const std::vector<std::string>& command, const std::string& logPath);
    ~BackgroundProcess();
    pid_t pid() const { return pid_; }
    void signal(int number);
    // Waits for the exit; its code, or -1 when killed by a signal.
    int wait();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace server_test
