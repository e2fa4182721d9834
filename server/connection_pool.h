#pragma once
// A fixed number of database connections shared by the HTTP worker threads. A broken
// connection is dropped when it is returned and opened again on the next use. Waiting for a
// free connection is bounded, so a stalled database turns into errors instead of a queue.

#include "server/sql_connection.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace server {

class ConnectionPool {
public:
    using Connect = std::function<std::unique_ptr<SqlConnection>()>;

    // Opens every connection at once, so a wrong address fails at start-up.
    ConnectionPool(Connect connect, size_t size, std::chrono::milliseconds waitLimit);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection& operator*() { return *connection_; }
        SqlConnection* operator->() { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    // Waits for a free connection; throws StorageError when none is free within the wait limit.
    Lease acquire();

private:
    void release(std::unique_ptr<SqlConnection> connection);

    Connect connect_;
    std::chrono::milliseconds waitLimit_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    size_t missing_ = 0;  // dropped broken connections, to be opened again
};

}  // namespace server
