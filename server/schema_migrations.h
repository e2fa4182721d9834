#pragma once
// The versioned database schema and the runner that brings a database up to date.

#include "server/sql_connection.h"

#include <string_view>
#include <vector>

namespace server {

// The schema's migrations in order; `identityColumn` is the engine's auto-numbered key column.
// A released migration is never edited: changes go into a new version.
std::vector<Migration> schemaMigrations(std::string_view identityColumn);

// Applies the migrations newer than the database's version, each with its version row, in one
// transaction. Throws StorageError, also when the database is newer than this service.
void runMigrations(SqlConnection& connection, const SqlDialect& dialect);

// The schema version a database is at (0 when empty).
int schemaVersion(SqlConnection& connection);

}  // namespace server
