#pragma once
// The shared engine: PostgreSQL through libpq. Every statement with parameters is prepared once
// per connection and run with its parameters passed apart from the SQL text.

#include "server/sql_connection.h"

#include <chrono>
#include <memory>
#include <string>

namespace server {

// `url` is a libpq connection URI ("postgresql://..."). Error texts never repeat it, since it
// may hold a password. Connecting and every statement wait at most `timeout` on the client side
// (a stalled server or network included); the server also cancels statements after it. A
// connection that timed out counts as broken.
std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& url,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace server
