#include "server/sql_dialects.h"

#include "server/schema_migrations.h"

namespace server {

SqlDialect sqliteDialect() {
    SqlDialect dialect;
    dialect.engineName = "sqlite";
    dialect.beginWrite = "BEGIN IMMEDIATE";
    dialect.migrations = schemaMigrations("INTEGER PRIMARY KEY");
    return dialect;
}

SqlDialect postgresDialect() {
    SqlDialect dialect;
    dialect.engineName = "postgresql";
    dialect.beginWrite = "BEGIN";
    // Several instances may start at once on one database; one of them migrates at a time.
    dialect.migrationLock = "SELECT pg_advisory_xact_lock(7273040117)";
    dialect.migrations = schemaMigrations("BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    // The whole submission in one round trip: its rows come as JSON arrays in parameters. The
    // device's game id is read, or claimed when it has none; a first submission that loses the
    // claim to a concurrent one stores nothing and returns no row, and is run again.
    dialect.storeStatsStatement = R"sql(
WITH known AS (
  SELECT game_id FROM game_ids WHERE device_id = $1),
claimed AS (
  INSERT INTO game_ids (device_id, game_id, created_at)
  SELECT $1, $2, $3 WHERE NOT EXISTS (SELECT 1 FROM known)
  ON CONFLICT (device_id) DO NOTHING
  RETURNING game_id),
g AS (
  SELECT game_id FROM known UNION ALL SELECT game_id FROM claimed),
s AS (
  INSERT INTO stats_submissions
    (device_id, platform, game_id, submitted_game_id, app_version, received_at, received_day)
  SELECT $1, $4, g.game_id, $5, $6, $3, $7 FROM g
  RETURNING id, game_id),
l AS (
  INSERT INTO level_rows (submission_id, position, level, time_spent)
  SELECT s.id, e.n - 1, (e.v->>'level')::int, (e.v->>'time_spent')::int
  FROM s, jsonb_array_elements($8::jsonb) WITH ORDINALITY AS e(v, n)),
o AS (
  INSERT INTO object_rows (submission_id, position, level, object_code, count)
  SELECT s.id, e.n - 1, (e.v->>'level')::int, e.v->>'object_code', (e.v->>'count')::int
  FROM s, jsonb_array_elements($9::jsonb) WITH ORDINALITY AS e(v, n))
SELECT game_id FROM s
)sql";
    // A whole batch of logged submissions in one round trip, as one JSON array.
    dialect.loadLoggedStatement = R"sql(
WITH b AS (
  SELECT * FROM jsonb_to_recordset($1::jsonb) AS b(
    log_entry text, device_id text, platform text, game_id text, submitted_game_id text, app_version text,
    received_at bigint, received_day text, levels jsonb, objects jsonb)),
s AS (
  INSERT INTO stats_submissions
    (device_id, platform, game_id, submitted_game_id, app_version, received_at, received_day, log_entry)
  SELECT device_id, platform, game_id, submitted_game_id, app_version, received_at, received_day, log_entry FROM b
  ON CONFLICT (log_entry) DO NOTHING
  RETURNING id, log_entry),
l AS (
  INSERT INTO level_rows (submission_id, position, level, time_spent)
  SELECT s.id, e.n - 1, (e.v->>'level')::int, (e.v->>'time_spent')::int
  FROM s JOIN b USING (log_entry), jsonb_array_elements(b.levels) WITH ORDINALITY AS e(v, n)),
o AS (
  INSERT INTO object_rows (submission_id, position, level, object_code, count)
  SELECT s.id, e.n - 1, (e.v->>'level')::int, e.v->>'object_code', (e.v->>'count')::int
  FROM s JOIN b USING (log_entry), jsonb_array_elements(b.objects) WITH ORDINALITY AS e(v, n))
SELECT COUNT(*) FROM s
)sql";
    return dialect;
}

}  // namespace server
