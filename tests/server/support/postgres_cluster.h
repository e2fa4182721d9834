#pragma once
// A private PostgreSQL cluster for tests: initdb and pg_ctl from the installed server package in a
// temporary folder, on a free loopback port, run as the "postgres" user when the tests run as
// root. Stopped and removed when the object goes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server_test {

class PostgresCluster {
public:
    // The cluster of this test process, started on first call; nullptr with `why` set when the
    // server binaries are not installed or the cluster cannot start.
    static PostgresCluster* shared(std::string& why);
    // A cluster of its own. `durable` keeps PostgreSQL's default fsync and synchronous commits
    // (benchmarks); tests run without them.
    static std::unique_ptr<PostgresCluster> launch(bool durable, std::string& why);
    // Whether the server binaries (initdb, pg_ctl) are installed.
    static std::optional<std::string> binaryFolder();

    ~PostgresCluster();

    // Stops every process of the cluster (SIGSTOP), as a hung database machine would, and lets
    // them go on again.
    void pause();
    void resume();

    // A new, empty database on the cluster; its connection URL.
    std::string createDatabase();
    std::string adminUrl() const;

private:
    PostgresCluster() = default;
    bool start(const std::string& binaries, bool durable, std::string& error);
    void stop();

    std::string folder_;
    std::string binaries_;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
    std::vector<int> paused_;
};

}  // namespace server_test
