#pragma once
// Whether the database answers, as "/healthz" reports it and as the service uses it to refuse
// database work at once. A thread of its own checks with a connection of its own, so the answer
// stays quick while the database or the connection pool hangs: the database counts as
// unreachable after a failed check, and while a check has been waiting for longer than
// `staleAfter`.

#include "server/sql_connection.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class DatabaseHealth {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;
    struct State {
        bool reachable = true;
        std::string problem;  // why not, when not
    };

    // Without `connect`, the database always counts as reachable (a service without one).
    explicit DatabaseHealth(Connect connect = {},
                            std::chrono::milliseconds interval = std::chrono::milliseconds(200),
                            std::chrono::milliseconds staleAfter = std::chrono::milliseconds(800));
    ~DatabaseHealth();
    DatabaseHealth(const DatabaseHealth&) = delete;
    DatabaseHealth& operator=(const DatabaseHealth&) = delete;

    State state() const;

private:
    void checkLoop();

    Connect connect_;
    std::chrono::milliseconds interval_;
    std::chrono::milliseconds staleAfter_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool checking_ = false;
    std::chrono::steady_clock::time_point checkStarted_;
    std::string lastProblem_;  // empty after a successful check
    std::thread thread_;
};

}  // namespace server
