#pragma once
// Runs a program without a shell and collects its exit code and output (stdout and stderr).

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <sys/types.h>
#include <vector>

namespace server_test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

ProcessResult runProcess(const std::vector<std::string>& command);

// A program running in the background in a process group of its own, its stderr and stdout
// copied to `logPath` and kept for waitForOutput. When the object goes, the whole group gets
// SIGKILL, so a failing test leaves no process behind.
class BackgroundProcess {
public:
    BackgroundProcess(const std::vector<std::string>& command, const std::string& logPath);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    pid_t pid() const { return pid_; }
    // To the program itself, or with `wholeGroup` to every process it started too.
    void signal(int number, bool wholeGroup = false);
    // Waits for the exit and the end of its output; its code, or -1 when killed by a signal.
    int wait();
    // Waits until `text` shows in the output: false when the output ends or `limit` passes first.
    bool waitForOutput(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(20));
    std::string output();

private:
    void readOutput(int fd, const std::string& logPath);

    pid_t pid_ = -1;
    bool reaped_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool outputEnded_ = false;
    std::thread reader_;
};

}  // namespace server_test
