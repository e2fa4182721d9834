/*
 * Runs the server executable as a child process and reads its database for the tests. The
 * constructor writes a config file, forks, and reads the child's output through a pipe until a
 * JSON line names the port. A thread then takes over the pipe and collects the remaining output
 * under a mutex, until the child's exit ends the stream. Queries open the database file on their
 * own and do not go through the process object.
 */
#include "tests/backend/support/server_process.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace backendtest {

ServerProcess::ServerProcess(const std::filesystem::path& folder, ServerKeys keys)
    : keys_(std::move(keys)), database_(folder / "server.db") {
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "server-config.json";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the child reads it.
    std::ofstream(config) << nlohmann::json{{"android_key", keys_.android},
                                            {"ios_key", keys_.ios},
                                            {"admin_token", keys_.adminToken}}
                                 .dump();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) throw std::runtime_error("cannot make a pipe");
    // Port 0 lets the system choose a free port, which is learned from the log below.
    std::vector<std::string> command = {SHREDDER_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db",
                                        "sqlite:" + database_.string(), "--config", config.string()};
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        // These pointers refer to the strings in the child's copy of command, and execv needs a
        // null pointer at the end.
        std::vector<char*> argv;
        for (auto& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    // The parent has closed its own write end; while that stayed open, reading would not end when
    // the child exits.
    output_ = pipeEnds[0];

    // Lines up to the one that says where it listens; a blocking read, so no polling.
    FILE* stream = ::fdopen(output_, "r");
    char buffer[4096];
    while (port_ < 0 && std::fgets(buffer, sizeof buffer, stream)) {
        // No lock is needed yet, as the reader thread does not exist.
        log_ += buffer;
        auto line = nlohmann::json::parse(buffer, nullptr, false);
        if (!line.is_discarded() && line.value("event", "") == "listening") port_ = line.value("port", -1);
    }
    // Without a port the loop ended because the output did. The destructor does not run when a
    // constructor throws, so the stream is closed and the child reaped here.
    if (port_ < 0) {
        std::fclose(stream);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("shredder-server did not start:\n" + log_);
    }
    // The rest of its output is kept for the test's messages.
    reader_ = std::thread([this, stream] {
        char line[4096];
        while (std::fgets(line, sizeof line, stream)) {
            std::lock_guard<std::mutex> lock(mutex_);
            log_ += line;
        }
        std::fclose(stream);
    });
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // Joined after the child has ended, since its exit is what closes the pipe and lets the reader
    // finish.
    if (reader_.joinable()) reader_.join();
}

std::string ServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::string ServerProcess::log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

std::vector<std::vector<std::string>> queryDatabase(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::vector<std::string>> rows;
    // Opened read-only, so a missing file is an error and is not created.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it has to be closed too.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + database.string());
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        // Copied before closing, because the message belongs to the connection.
        std::string error = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(sql + ": " + error);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            // A NULL column comes back as a null pointer, from which a string must not be built.
            row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(std::move(row));
    }
    // The statement has to go first; SQLite refuses to close a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

}  // namespace backendtest
