/*
 * Starts a program in a child process, waits for it to end and returns its exit code with the text
 * it wrote. Output goes through a log file, which the parent reads only after the wait, so the
 * text is complete.
 */
#include "tests/support/run_shredder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testsupport {

ProcessOutcome runProcess(const std::string& binary, const std::vector<std::string>& arguments,
                          const std::filesystem::path& workingFolder, const std::filesystem::path& logFile) {
    std::vector<std::string> command{binary};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid_t child = ::fork();
    if (child == 0) {
        // Exit code 126 reports a failed change of folder and 127 a failed execv. Relative paths
        // used in the child after this line start from workingFolder.
        if (::chdir(workingFolder.c_str()) != 0) ::_exit(126);
        int fd = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        // execv needs a null-terminated array of pointers; these point into the strings of
        // `command`.
        std::vector<char*> argv;
        for (auto& a : command) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProcessOutcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream text;
    text << std::ifstream(logFile).rdbuf();
    outcome.output = text.str();
    return outcome;
}

}  // namespace testsupport
