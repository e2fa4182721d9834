/*
 * Starts programs with posix_spawn, in the foreground with captured output or in the background
 * with a log file. runProcess drains one pipe until the child's side closes and only then collects
 * the exit status. BackgroundProcess keeps the pid instead, and its reaped_ flag records whether
 * that pid still belongs to the child. Standard input is /dev/null in both cases, so a child that
 * reads it sees end of file and does not hang.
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

// The pointers borrow from the strings in command, which must outlive the spawn call. The closing
// null marks the end of the list.
std::vector<char*> argvOf(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// An exit with status 3 gives 3; death by a signal has no exit status and gives -1.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& command) {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of other children spawned meanwhile. The copies made
    // by dup2 lose the flag, so this child keeps its output.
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
    // The parent must drop its write end before reading, or the loop below would never see end of
    // file.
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
    // Waiting comes after draining: a child that fills the pipe blocks until someone reads, so
    // waiting first could deadlock.
    waitpid(pid, &status, 0);
    result.exitCode = exitCodeOf(status);
    return result;
}

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& command, const std::string& logPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open above. Sharing one descriptor also shares the file offset, so the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv = argvOf(command);
    if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProcess::~BackgroundProcess() {
    // Once reaped, the pid may be reused by the system, so no signal may be sent to it.
    if (pid_ > 0 && !reaped_) {
        kill(pid_, SIGKILL);
        wait();
    }
}

void BackgroundProcess::signal(int number) {
    if (pid_ > 0 && !reaped_) kill(pid_, number);
}

int BackgroundProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return exitCodeOf(status);
}

}  // namespace server_test
