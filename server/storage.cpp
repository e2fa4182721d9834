/*
 * Stores devices, feedback, statistics and settings through connections borrowed from a pool, and
 * reads them back for the dashboard. openStorage picks the engine from the URL, and the SqlDialect
 * it passes in decides how statistics are written: with a single large statement, or row by row
 * inside a transaction. The constructor runs the migrations before other methods can be called. A
 * method that holds a borrowed connection must not call another that borrows one, because SQLite's
 * pool has a single connection.
 */
#include "server/storage.h"

#include "server/postgres_connection.h"
#include "server/schema_migrations.h"
#include "server/sql_dialects.h"
#include "server/sqlite_connection.h"

#include <algorithm>

namespace server {

namespace {

using ShredderGame::ApiModels::Stats;

// Submissions stored together in one transaction at most.
constexpr size_t kMaxStatsBatch = 64;

// NULL counts as 0. Text that does not start with a number makes std::stoll throw its own
// exception, not a StorageError.
int64_t number(const std::optional<std::string>& text) { return text ? std::stoll(*text) : 0; }
std::string textOf(const std::optional<std::string>& text) { return text.value_or(std::string()); }

// Runs `work` inside a write transaction, rolling back when it throws.
template <class Work>
auto inTransaction(SqlConnection& connection, const SqlDialect& dialect, Work work) {
    // Begin stays outside the try block, as there is nothing to roll back when it fails.
    connection.query(dialect.beginWrite);
    try {
        // work must return a value, since it is kept in result until the commit is through. A
        // commit that fails is handled like a failure of work.
        auto result = work();
        connection.query("COMMIT");
        return result;
    } catch (...) {
        // A broken connection is not asked to roll back. A StorageError from the rollback itself
        // is swallowed so that the caller gets the first error.
        if (connection.healthy()) {
            try {
                connection.query("ROLLBACK");
            } catch (const StorageError&) {
            }
        }
        throw;
    }
}

// A new device gets $4 as both times. A known one keeps first_seen, takes the new platform, name
// and last_seen, and counts one more registration.
constexpr const char* kUpsertDevice =
    "INSERT INTO devices (device_id, platform, device_name, first_seen, last_seen) VALUES ($1, $2, $3, $4, $4) "
    "ON CONFLICT (device_id) DO UPDATE SET platform = EXCLUDED.platform, device_name = EXCLUDED.device_name, "
    "last_seen = EXCLUDED.last_seen, registrations = devices.registrations + 1";
constexpr const char* kInsertFeedback =
    "INSERT INTO feedback (device_id, platform, rating, message, app_version, received_at) "
    "VALUES ($1, $2, $3, $4, $5, $6)";
// Works as a pair with kGameIdOf: the insert does nothing for a device that has an id, and the
// select then reads the one that stands. With "A" stored and "B" offered, the answer is "A".
constexpr const char* kClaimGameId =
    "INSERT INTO game_ids (device_id, game_id, created_at) VALUES ($1, $2, $3) ON CONFLICT (device_id) DO NOTHING";
constexpr const char* kGameIdOf = "SELECT game_id FROM game_ids WHERE device_id = $1";
constexpr const char* kInsertSubmission =
    "INSERT INTO stats_submissions "
    "(device_id, platform, game_id, submitted_game_id, app_version, received_at, received_day) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id";
// An entry loaded before returns no row, which is how loadLogged tells it from a new one.
constexpr const char* kInsertLoggedSubmission =
    "INSERT INTO stats_submissions "
    "(device_id, platform, game_id, submitted_game_id, app_version, received_at, received_day, log_entry) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT (log_entry) DO NOTHING RETURNING id";
constexpr const char* kInsertLevelRow =
    "INSERT INTO level_rows (submission_id, position, level, time_spent) VALUES ($1, $2, $3, $4)";
constexpr const char* kInsertObjectRow =
    "INSERT INTO object_rows (submission_id, position, level, object_code, count) VALUES ($1, $2, $3, $4, $5)";
constexpr const char* kUpsertSetting =
    "INSERT INTO settings (key, value, updated_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value, updated_at = EXCLUDED.updated_at";

// Descending order with the limit keeps the latest 60 days that have submissions; dashboard turns
// them back into ascending order. This needs day texts that sort by date.
constexpr const char* kDays =
    "SELECT received_day, COUNT(DISTINCT device_id), COUNT(*) FROM stats_submissions "
    "GROUP BY received_day ORDER BY received_day DESC LIMIT 60";
constexpr const char* kLevelTimes =
    "SELECT level, SUM(time_spent), COUNT(*) FROM level_rows GROUP BY level ORDER BY level";
// ROW_NUMBER gives tied objects different places, with object_code deciding, so a level gets at
// most $1 rows. With $1 = 2 and totals A 5, B 5, C 3, the result is A and B.
constexpr const char* kTopObjects =
    "SELECT level, object_code, total FROM ("
    " SELECT level, object_code, SUM(count) AS total,"
    "  ROW_NUMBER() OVER (PARTITION BY level ORDER BY SUM(count) DESC, object_code) AS place"
    " FROM object_rows GROUP BY level, object_code) ranked "
    "WHERE place <= $1 ORDER BY level, place";
constexpr const char* kRatings = "SELECT rating, COUNT(*) FROM feedback GROUP BY rating ORDER BY rating";
constexpr const char* kLatestFeedback =
    "SELECT received_at, rating, message, app_version, platform FROM feedback "
    "ORDER BY received_at DESC, id DESC LIMIT $1";

}  // namespace

// The lambdas capture this, so a Storage must stay at one address. The batcher runs one batch at a
// time, and submissions that arrive meanwhile gather for the next, up to kMaxStatsBatch.
Storage::Storage(SqlDialect dialect, Connect connect, size_t connections, std::chrono::milliseconds timeout)
    : dialect_(std::move(dialect)),
      connect_(std::move(connect)),
      pool_([this, timeout] { return connect_(timeout); }, connections, timeout),
      batcher_([this](const std::vector<const StatsSubmission*>& batch) { return storeBatch(batch); }, 1,
               kMaxStatsBatch) {
    auto connection = pool_.acquire();
    runMigrations(*connection, dialect_);
}

void Storage::ping() {
    auto connection = pool_.acquire();
    connection->query("SELECT 1");
}

void Storage::registerDevice(const DeviceRegistration& r) {
    auto connection = pool_.acquire();
    connection->query(kUpsertDevice, {r.deviceId, r.platform, r.deviceName, r.receivedAt});
}

void Storage::addFeedback(const FeedbackEntry& f) {
    auto connection = pool_.acquire();
    connection->query(kInsertFeedback,
                      {f.deviceId, f.platform, int64_t(f.rating), f.message, f.appVersion, f.receivedAt});
}

std::string Storage::addStats(const StatsSubmission& s) {
    // The batch path comes before acquire: storeBatch borrows a connection of its own and would
    // wait for one held here.
    if (dialect_.storeStatsStatement.empty()) {
        std::optional<std::string> gameId = batcher_.submit(s);
        if (gameId) return *gameId;
        throw StorageError("statistics were not stored");
    }
    // The engine commits concurrent connections together by itself.
    auto connection = pool_.acquire();
    // The order has to match $1 to $9 in storeStatsStatement; $8 and $9 carry the level and object
    // rows as JSON arrays.
    std::vector<SqlValue> params = {s.deviceId, s.newGameId, s.receivedAt, s.platform, s.submittedGameId,
                                    s.appVersion, s.receivedDay,
                                    engine::JsonCodec<std::vector<Stats::LevelStat>>::write(s.levels).dump(),
                                    engine::JsonCodec<std::vector<Stats::ObjectStat>>::write(s.objects).dump()};
    // A second run sees the game id that a concurrent first submission claimed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SqlRows rows = connection->query(dialect_.storeStatsStatement, params);
        if (!rows.empty() && rows[0][0]) return *rows[0][0];
    }
    throw StorageError("statistics were not stored: no game id could be claimed");
}

// Gives the ids in the order of the batch. An exception in one submission undoes the whole batch.
// Two from the same new device share an id, as the second finds the first one's claim within the
// transaction.
std::vector<std::optional<std::string>> Storage::storeBatch(const std::vector<const StatsSubmission*>& batch) {
    auto connection = pool_.acquire();
    return inTransaction(*connection, dialect_, [&] {
        std::vector<std::optional<std::string>> gameIds;
        for (const StatsSubmission* s : batch) gameIds.push_back(addStatsInTransaction(*connection, *s));
        return gameIds;
    });
}

// Has to run inside a transaction, or a failure halfway would leave a submission with part of its
// rows.
std::string Storage::addStatsInTransaction(SqlConnection& connection, const StatsSubmission& s) {
    connection.query(kClaimGameId, {s.deviceId, s.newGameId, s.receivedAt});
    SqlRows gameId = connection.query(kGameIdOf, {s.deviceId});
    if (gameId.empty() || !gameId[0][0]) throw StorageError("no game id for the device");
    SqlRows submission = connection.query(kInsertSubmission, {s.deviceId, s.platform, *gameId[0][0],
                                                              s.submittedGameId, s.appVersion, s.receivedAt,
                                                              s.receivedDay});
    int64_t id = number(submission.at(0).at(0));
    // position keeps the place in the submitted list, counted from 0 as in the PostgreSQL
    // statement, which subtracts 1 from an ordinality that starts at 1.
    for (size_t i = 0; i < s.levels.size(); ++i) {
        connection.query(kInsertLevelRow,
                         {id, int64_t(i), int64_t(s.levels[i].level), int64_t(s.levels[i].time_spent)});
    }
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const Stats::ObjectStat& o = s.objects[i];
        connection.query(kInsertObjectRow, {id, int64_t(i), int64_t(o.level), o.object_code, int64_t(o.count)});
    }
    return *gameId[0][0];
}

std::string Storage::gameIdFor(const std::string& deviceId, const std::string& newGameId, int64_t now) {
    auto connection = pool_.acquire();
    // No transaction is needed: the claim is committed by itself, and the read returns whichever
    // id was first, also when two requests race.
    connection->query(kClaimGameId, {deviceId, newGameId, now});
    SqlRows rows = connection->query(kGameIdOf, {deviceId});
    if (rows.empty() || !rows[0][0]) throw StorageError("no game id for the device");
    return *rows[0][0];
}

// Loads the entries as a unit and skips those whose entry id is already stored, so a batch can be
// repeated after a failure without doubling rows.
void Storage::loadLogged(const std::vector<LoggedSubmission>& entries) {
    if (entries.empty()) return;
    auto connection = pool_.acquire();
    if (!dialect_.loadLoggedStatement.empty()) {
        engine::Json batch = engine::Json::array();
        for (const LoggedSubmission& entry : entries) batch.push_back(loggedSubmissionJson(entry.entryId, entry.submission));
        connection->query(dialect_.loadLoggedStatement,
                          {batch.dump(-1, ' ', false, engine::Json::error_handler_t::replace)});
        return;
    }
    inTransaction(*connection, dialect_, [&] {
        for (const LoggedSubmission& entry : entries) {
            const StatsSubmission& s = entry.submission;
            // newGameId goes in as the game id without a claim in game_ids, unlike in
            // addStatsInTransaction.
            SqlRows inserted = connection->query(kInsertLoggedSubmission,
                                                 {s.deviceId, s.platform, s.newGameId, s.submittedGameId, s.appVersion,
                                                  s.receivedAt, s.receivedDay, entry.entryId});
            if (inserted.empty()) continue;  // loaded before
            int64_t id = number(inserted[0][0]);
            for (size_t i = 0; i < s.levels.size(); ++i) {
                connection->query(kInsertLevelRow,
                                  {id, int64_t(i), int64_t(s.levels[i].level), int64_t(s.levels[i].time_spent)});
            }
            for (size_t i = 0; i < s.objects.size(); ++i) {
                const Stats::ObjectStat& o = s.objects[i];
                connection->query(kInsertObjectRow, {id, int64_t(i), int64_t(o.level), o.object_code, int64_t(o.count)});
            }
        }
        return true;
    });
}

std::vector<std::pair<std::string, std::string>> Storage::settings() {
    auto connection = pool_.acquire();
    std::vector<std::pair<std::string, std::string>> result;
    for (const SqlRow& row : connection->query("SELECT key, value FROM settings ORDER BY key")) {
        result.emplace_back(textOf(row[0]), textOf(row[1]));
    }
    return result;
}

void Storage::setSetting(const std::string& key, const std::string& jsonValue, int64_t now) {
    auto connection = pool_.acquire();
    connection->query(kUpsertSetting, {key, jsonValue, now});
}

bool Storage::unsetSetting(const std::string& key) {
    auto connection = pool_.acquire();
    // RETURNING yields a row if the key existed, so the delete doubles as the existence test.
    return !connection->query("DELETE FROM settings WHERE key = $1 RETURNING key", {key}).empty();
}

// The queries run one after another without a transaction, so on PostgreSQL a submission stored in
// between can count in a later figure and be absent from an earlier one.
DashboardSummary Storage::dashboard(size_t topObjectsPerLevel, size_t feedbackCount) {
    auto connection = pool_.acquire();
    DashboardSummary summary;
    for (const SqlRow& row : connection->query(kDays)) {
        summary.days.push_back({textOf(row[0]), number(row[1]), number(row[2])});
    }
    std::reverse(summary.days.begin(), summary.days.end());
    for (const SqlRow& row : connection->query(kLevelTimes)) {
        summary.levels.push_back({int(number(row[0])), number(row[1]), number(row[2])});
    }
    for (const SqlRow& row : connection->query(kTopObjects, {int64_t(topObjectsPerLevel)})) {
        summary.topObjects.push_back({int(number(row[0])), textOf(row[1]), number(row[2])});
    }
    for (const SqlRow& row : connection->query(kRatings)) {
        summary.ratings.push_back({int(number(row[0])), number(row[1])});
    }
    for (const SqlRow& row : connection->query(kLatestFeedback, {int64_t(feedbackCount)})) {
        summary.latestFeedback.push_back(
            {number(row[0]), int(number(row[1])), textOf(row[2]), textOf(row[3]), textOf(row[4])});
    }
    summary.devices = number(connection->query("SELECT COUNT(*) FROM devices").at(0).at(0));
    return summary;
}

StoredCounts Storage::counts() {
    auto connection = pool_.acquire();
    // COUNT(*) without GROUP BY returns one row even for an empty table, so the at calls find it
    // and the result is 0.
    auto count = [&](const char* sql) { return number(connection->query(sql).at(0).at(0)); };
    StoredCounts c;
    c.devices = count("SELECT COUNT(*) FROM devices");
    c.feedback = count("SELECT COUNT(*) FROM feedback");
    c.submissions = count("SELECT COUNT(*) FROM stats_submissions");
    c.levelRows = count("SELECT COUNT(*) FROM level_rows");
    c.objectRows = count("SELECT COUNT(*) FROM object_rows");
    c.gameIds = count("SELECT COUNT(*) FROM game_ids");
    return c;
}

int Storage::schemaVersion() {
    auto connection = pool_.acquire();
    // The qualifier is needed: inside the class the plain name finds this method, which takes no
    // arguments.
    return server::schemaVersion(*connection);
}

std::unique_ptr<Storage> openStorage(const std::string& url, size_t connections, std::chrono::milliseconds timeout) {
    const std::string sqlitePrefix = "sqlite:";
    // rfind at position 0 tests for a prefix: "sqlite:data.db" opens data.db. The connections
    // argument has no effect on this branch.
    if (url.rfind(sqlitePrefix, 0) == 0) {
        std::string path = url.substr(sqlitePrefix.size());
        if (path.empty()) throw StorageError("sqlite: URL without a file path");
        // One connection: SQLite serializes writers anyway, and waiting in the pool is cheaper than
        // waiting on the file lock.
        return std::make_unique<Storage>(
            sqliteDialect(), [path](std::chrono::milliseconds limit) { return openSqliteConnection(path, limit); }, 1,
            timeout);
    }
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<Storage>(
            postgresDialect(), [url](std::chrono::milliseconds limit) { return openPostgresConnection(url, limit); },
            std::max<size_t>(connections, 1), timeout);
    }
    // The message leaves the URL out, since a database URL can carry a password.
    throw StorageError("unsupported database URL: expected sqlite:PATH or postgresql://...");
}

}  // namespace server
