/*
 * Runs a throwaway PostgreSQL cluster for tests: it creates the data in a temporary folder, starts
 * the server on a free loopback port, hands out new databases and removes everything at the end.
 * Callers either launch a cluster of their own or share one that lives as long as the test
 * process. A cluster can also be frozen and thawed with signals, to imitate a server that stops
 * answering. Failures to launch come back as a null pointer with the reason in a string.
 */
#include "tests/server/support/postgres_cluster.h"

#include "server/postgres_connection.h"
#include "tests/server/support/loopback_port.h"
#include "tests/server/support/subprocess.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <memory>
#include <vector>

namespace server_test {

namespace {

namespace fs = std::filesystem;

// The command, run as "postgres" through runuser when we are root (the server refuses root).
std::vector<std::string> asClusterOwner(std::vector<std::string> command) {
    if (geteuid() != 0) return command;
    std::vector<std::string> wrapped = {"runuser", "-u", "postgres", "--"};
    wrapped.insert(wrapped.end(), command.begin(), command.end());
    return wrapped;
}

// Holds the shared cluster, empty until shared() launches it. Being a local static, it is created
// on first use, before shared() registers its exit handler; exit work runs in reverse order, so
// the handler still finds it alive.
std::unique_ptr<PostgresCluster>& sharedCluster() {
    static std::unique_ptr<PostgresCluster> cluster;
    return cluster;
}

}  // namespace

std::optional<std::string> PostgresCluster::binaryFolder() {
    std::error_code ec;
    std::vector<fs::path> candidates;
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // result is then nullopt.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) candidates.push_back(entry.path());
    std::sort(candidates.rbegin(), candidates.rend());  // the newest version first
    for (const fs::path& version : candidates) {
        fs::path bin = version / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) return bin.string();
    }
    return std::nullopt;
}

std::unique_ptr<PostgresCluster> PostgresCluster::launch(bool durable, std::string& why) {
    std::optional<std::string> binaries = binaryFolder();
    if (!binaries) {
        why = "PostgreSQL server binaries (initdb, pg_ctl) not found under /usr/lib/postgresql";
        return nullptr;
    }
    std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
    // On failure the pointer destroys the half-started cluster, and its destructor removes the
    // folder that start() may have created.
    if (!cluster->start(*binaries, durable, why)) return nullptr;
    return cluster;
}

PostgresCluster* PostgresCluster::shared(std::string& why) {
    auto& cluster = sharedCluster();
    if (cluster) return cluster.get();
    // A failed launch leaves the pointer empty, so the next call tries again.
    cluster = launch(false, why);
    if (!cluster) return nullptr;
    // Stopped when the test process exits normally.
    std::atexit([] { sharedCluster().reset(); });
    return cluster.get();
}

bool PostgresCluster::start(const std::string& binaries, bool durable, std::string& error) {
    binaries_ = binaries;
    std::string pattern = (fs::temp_directory_path() / "shredder-pg-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so afterwards the string holds the real folder
    // name. folder_ is set only once that folder exists, which keeps stop() from deleting anything
    // after a failure here.
    if (!mkdtemp(pattern.data())) {
        error = "cannot create a temporary folder";
        return false;
    }
    folder_ = pattern;
    // mkdtemp makes the folder accessible to its creator alone. As root we must hand it over, or
    // the commands run as "postgres" could not write into it.
    if (geteuid() == 0) {
        passwd* owner = getpwnam("postgres");
        if (!owner || chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            error = "no \"postgres\" user to own the cluster";
            return false;
        }
    }
    std::string data = folder_ + "/data";
    // "trust" accepts connections without a password, which is why the URLs below carry none. "-N"
    // skips waiting for the files to reach the disk.
    ProcessResult init = runProcess(asClusterOwner({binaries_ + "/initdb", "-D", data, "-A", "trust", "-U", "postgres",
                                                   "-E", "UTF8", "--locale=C", "-N"}));
    if (init.exitCode != 0) {
        error = "initdb failed: " + init.output;
        return false;
    }
    // Another process can take the port between the check and the server's start, so each of up to
    // three attempts picks a new one. After a success, the error text may still hold an earlier
    // attempt's failure.
    for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
        port_ = freeLoopbackPort();
        std::string options = "-p " + std::to_string(port_) + " -k " + folder_ +
                              " -c listen_addresses=127.0.0.1 -c max_connections=200";
        // These settings give up crash safety for speed; tests that depend on it must launch a
        // durable cluster.
        if (!durable) options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
        // "-w" waits up to 30 seconds for the server to be ready, so an exit code of 0 means that
        // it accepts connections.
        ProcessResult started = runProcess(
            asClusterOwner({binaries_ + "/pg_ctl", "-D", data, "-o", options, "-l", folder_ + "/server.log", "-w",
                            "-t", "30", "start"}));
        running_ = started.exitCode == 0;
        if (!running_) error = "pg_ctl start failed: " + started.output;
    }
    return running_;
}

void PostgresCluster::stop() {
    if (running_) {
        // Immediate mode skips the orderly shutdown, which costs nothing here because the data is
        // deleted next.
        runProcess(asClusterOwner({binaries_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"}));
        running_ = false;
    }
    if (!folder_.empty()) {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
}

PostgresCluster::~PostgresCluster() {
    // Stopped processes cannot act on a shutdown request, so they have to be continued before
    // stop() runs.
    resume();
    stop();
}

void PostgresCluster::pause() {
    // The first line of this file is the postmaster's process id. Without a readable id nothing is
    // paused.
    std::ifstream pidFile(folder_ + "/data/postmaster.pid");
    int postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return;
    paused_ = {postmaster};
    // The server's processes are the postmaster's children.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries of /proc without a readable stat file, such as those that are not processes, are
        // passed over.
        if (!std::getline(stat, line)) continue;
        // The line looks like "812 (postgres) S 800 ...". The name may itself contain spaces or
        // parentheses, so the last ")" is the reliable mark; skipping two characters from it
        // leaves "S 800 ...", the state and the parent's id.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        int parent = 0;
        if (fields >> state >> parent && parent == postmaster) paused_.push_back(std::stoi(entry.path().filename()));
    }
    // SIGSTOP cannot be caught or ignored. Connections stay open but get no answers, unlike with a
    // server that has exited.
    for (int pid : paused_) kill(pid, SIGSTOP);
}

void PostgresCluster::resume() {
    for (int pid : paused_) kill(pid, SIGCONT);
    // Emptying the list makes a repeated call harmless, including the one in the destructor.
    paused_.clear();
}

std::string PostgresCluster::adminUrl() const {
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

std::string PostgresCluster::createDatabase() {
    // The counter rises before use, so the names run "shredder_test_1", "shredder_test_2" and so
    // on, and tests sharing a cluster do not meet in one database.
    std::string name = "shredder_test_" + std::to_string(++databases_);
    // The name is made here from a counter, never from outside input.
    server::openPostgresConnection(adminUrl())->executeScript("CREATE DATABASE " + name);
    return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + name;
}

}  // namespace server_test
