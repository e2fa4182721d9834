#pragma once
// The embedded engine: one SQLite file in WAL mode with full synchronous commits, so an answered
// request is on disk.

#include "server/sql_connection.h"

#include <memory>
#include <string>

namespace server {

std::unique_ptr<SqlConnection> openSqliteConnection(const std::string& path);

}  // namespace server
