#pragma once
// What the storage needs to know of each engine beyond its connection.

#include "server/sql_connection.h"

namespace server {

SqlDialect sqliteDialect();
SqlDialect postgresDialect();

}  // namespace server
