#pragma once
// The shared engine: PostgreSQL through libpq. Every statement with parameters is prepared once
// per connection and run with its parameters passed apart from the SQL text.

#include "server/sql_connection.h"

#include <memory>
#include <string>

namespace server {

// `url` is a libpq connection URI ("postgresql://..."). Error texts never repeat it, since it
// may hold a password.
std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& url);

}  // namespace server
