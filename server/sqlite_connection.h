#pragma once
// The embedded engine: one SQLite file in WAL mode with full synchronous commits, so an answered
// request is on disk.

#include "server/sql_connection.h"

#include <chrono>
#include <memory>
#include <string>

namespace server {

// A statement waits at most `timeout` for another connection's lock.
std::unique_ptr<SqlConnection> openSqliteConnection(const std::string& path,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace server
