/*
 * Starts programs with posix_spawnp and gathers stdout and stderr through one pipe. runProcess
 * reads until the pipe ends and then collects the exit status, all on the caller's thread.
 * BackgroundProcess leaves the reading to its own thread, which appends to a shared buffer under a
 * mutex and wakes waitForOutput. The pipe ends only when its last writer is gone, and both the
 * closing of descriptors and the killing of the process group depend on that.
 */
#include "tests/server/support/subprocess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace server_test {

namespace {

// The pointers borrow from `command`, which must outlive the returned vector. The closing null is
// the end mark that exec requires.
std::vector<char*> argvOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& command) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe out of other programs started meanwhile, which would hold it
    // open. The dup2 copies on stdout and stderr do not inherit the flag.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = argvOf(command);
    pid_t pid = -1;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's own write end must go, or the read loop below would never see the end of the
    // output.
    close(pipeFds[1]);
    ProcessResult result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    if (spawned != 0) {
        result.output += "cannot start " + command[0];
        return result;
    }
    int status = 0;
    // Waiting only after the pipe is drained avoids a deadlock with a child that blocks on a full
    // pipe.
    waitpid(pid, &status, 0);
    result.exitCode = exitCodeOf(status);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& command, const std::string& logPath) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group whose id is its own pid, so kill(-pid_)
    // reaches it and its descendants in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
    std::vector<char*> argv = argvOf(command);
    if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeFds[1]);
    // The reader starts even when the spawn failed. With no writer left it meets the end at once
    // and sets outputEnded_, so waitForOutput does not sit out its limit.
    reader_ = std::thread([this, fd = pipeFds[0], logPath] { readOutput(fd, logPath); });
}

void BackgroundProcess::readOutput(int fd, const std::string& logPath) {
    int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    char buffer[8192];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        if (log >= 0 && write(log, buffer, static_cast<size_t>(n)) != n) break;
        std::lock_guard<std::mutex> lock(mutex_);
        output_.append(buffer, static_cast<size_t>(n));
        changed_.notify_all();
    }
    if (log >= 0) close(log);
    close(fd);
    std::lock_guard<std::mutex> lock(mutex_);
    outputEnded_ = true;
    changed_.notify_all();
}

BackgroundProcess::~BackgroundProcess() {
    if (pid_ > 0 && !reaped_) {
        kill(-pid_, SIGKILL);
        wait();
    }
    if (reader_.joinable()) reader_.join();
}

void BackgroundProcess::signal(int number, bool wholeGroup) {
    if (pid_ > 0 && !reaped_) kill(wholeGroup ? -pid_ : pid_, number);
}

int BackgroundProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    // Whatever else of the group still holds the output goes too.
    kill(-pid_, SIGKILL);
    // Joined after the group is killed, because a surviving child holding the pipe would keep the
    // reader blocked.
    if (reader_.joinable()) reader_.join();
    return exitCodeOf(status);
}

bool BackgroundProcess::waitForOutput(const std::string& text, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The end of the output also ends the wait, so the text is searched for once more to tell
    // success from a program that finished without printing it.
    return changed_.wait_for(lock, limit, [&] { return output_.find(text) != std::string::npos || outputEnded_; }) &&
           output_.find(text) != std::string::npos;
}

std::string BackgroundProcess::output() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

}  // namespace server_test
