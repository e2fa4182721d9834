/*
 * Holds the schema as numbered SQL scripts and applies those a database still lacks.
 * schemaMigrations fills in the engine's key column and returns the list; runMigrations works from
 * the list in its dialect, inside one write transaction. Each applied script leaves a row in
 * schema_migrations, and the highest version there decides what runs next time. The list must stay
 * in ascending order, since its last entry is taken as the newest version.
 */
#include "server/schema_migrations.h"

#include "server/utc_time.h"

namespace server {

namespace {

// {id} stands for the engine's key column and is replaced by withIdentity. The level and object
// rows are keyed by submission and position, so one submission may name the same level twice.
constexpr std::string_view kSchemaV1 = R"sql(
CREATE TABLE devices (
  device_id TEXT PRIMARY KEY,
  platform TEXT NOT NULL,
  device_name TEXT NOT NULL,
  first_seen BIGINT NOT NULL,
  last_seen BIGINT NOT NULL,
  registrations BIGINT NOT NULL DEFAULT 1);
CREATE TABLE feedback (
  id {id},
  device_id TEXT NOT NULL,
  platform TEXT NOT NULL,
  rating INTEGER NOT NULL,
  message TEXT NOT NULL,
  app_version TEXT NOT NULL,
  received_at BIGINT NOT NULL);
CREATE INDEX feedback_received ON feedback (received_at);
CREATE TABLE game_ids (
  device_id TEXT PRIMARY KEY,
  game_id TEXT NOT NULL UNIQUE,
  created_at BIGINT NOT NULL);
CREATE TABLE stats_submissions (
  id {id},
  device_id TEXT NOT NULL,
  platform TEXT NOT NULL,
  game_id TEXT NOT NULL,
  submitted_game_id TEXT NOT NULL,
  app_version TEXT NOT NULL,
  received_at BIGINT NOT NULL,
  received_day TEXT NOT NULL);
CREATE INDEX stats_submissions_day ON stats_submissions (received_day);
CREATE TABLE level_rows (
  submission_id BIGINT NOT NULL REFERENCES stats_submissions (id),
  position INTEGER NOT NULL,
  level INTEGER NOT NULL,
  time_spent INTEGER NOT NULL,
  PRIMARY KEY (submission_id, position));
CREATE TABLE object_rows (
  submission_id BIGINT NOT NULL REFERENCES stats_submissions (id),
  position INTEGER NOT NULL,
  level INTEGER NOT NULL,
  object_code TEXT NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (submission_id, position));
)sql";

constexpr std::string_view kSchemaV2 = R"sql(
CREATE TABLE settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  updated_at BIGINT NOT NULL);
)sql";

// Submissions that came through a server's local log carry their log entry's id, so an entry
// loaded twice is stored once.
constexpr std::string_view kSchemaV3 = R"sql(
ALTER TABLE stats_submissions ADD COLUMN log_entry TEXT;
CREATE UNIQUE INDEX stats_submissions_log_entry ON stats_submissions (log_entry);
)sql";

std::string withIdentity(std::string_view script, std::string_view identityColumn) {
    std::string text(script);
    for (size_t at = text.find("{id}"); at != std::string::npos; at = text.find("{id}", at)) {
        text.replace(at, 4, identityColumn);
        // Continues after the inserted text, so a replacement that itself held {id} would not be
        // expanded again without end.
        at += identityColumn.size();
    }
    return text;
}

}  // namespace

std::vector<Migration> schemaMigrations(std::string_view identityColumn) {
    return {
        {1, "devices, feedback, statistics", withIdentity(kSchemaV1, identityColumn)},
        {2, "remote settings", std::string(kSchemaV2)},
        {3, "log entries of submissions", std::string(kSchemaV3)},
    };
}

int schemaVersion(SqlConnection& connection) {
    // The maximum over an empty table is null, which COALESCE turns into 0. The table itself must
    // exist, so runMigrations creates it first.
    SqlRows rows = connection.query("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    return rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
}

void runMigrations(SqlConnection& connection, const SqlDialect& dialect) {
    connection.query(dialect.beginWrite);
    try {
        // Comes before the version is read, so that another service taking the same lock cannot
        // migrate between that read and the scripts below.
        if (!dialect.migrationLock.empty()) connection.query(dialect.migrationLock);
        connection.executeScript(
            "CREATE TABLE IF NOT EXISTS schema_migrations ("
            " version INTEGER PRIMARY KEY, description TEXT NOT NULL, applied_at BIGINT NOT NULL)");
        int current = schemaVersion(connection);
        int newest = dialect.migrations.empty() ? 0 : dialect.migrations.back().version;
        if (current > newest) {
            throw StorageError("database schema version " + std::to_string(current) +
                               " is newer than this service knows (" + std::to_string(newest) + ")");
        }
        for (const Migration& migration : dialect.migrations) {
            // At version 1, migration 1 is skipped while 2 and 3 run; at version 0 all three run.
            if (migration.version <= current) continue;
            connection.executeScript(migration.script);
            connection.query("INSERT INTO schema_migrations (version, description, applied_at) VALUES ($1, $2, $3)",
                             {int64_t(migration.version), migration.description, systemUnixSeconds()});
        }
        connection.query("COMMIT");
    } catch (...) {
        // A rollback that fails with a StorageError, as on a broken connection, is swallowed so
        // that the caller gets the first error.
        try {
            connection.query("ROLLBACK");
        } catch (const StorageError&) {
        }
        throw;
    }
}

}  // namespace server
