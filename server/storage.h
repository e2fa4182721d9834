#pragma once
// The service's records on one of two engines: SQLite ("sqlite:PATH") or PostgreSQL
// ("postgresql://..."). Safe to use from many threads; every write is one transaction.

#include "server/connection_pool.h"
#include "server/sql_connection.h"
#include "server/stats_batcher.h"
#include "server/storage_records.h"
#include "server/submission_log.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server {

class Storage {
public:
    // Opens a connection that waits at most the given time for any one operation.
    using Connect = std::function<std::unique_ptr<SqlConnection>(std::chrono::milliseconds timeout)>;

    // `timeout` bounds connecting, waiting for a pooled connection and each statement.
    Storage(SqlDialect dialect, Connect connect, size_t connections, std::chrono::milliseconds timeout);

    const std::string& engineName() const { return dialect_.engineName; }
    // A new connection outside the pool (the health check's). Throws StorageError.
    std::unique_ptr<SqlConnection> openConnection(std::chrono::milliseconds timeout) const { return connect_(timeout); }

    void ping();
    void registerDevice(const DeviceRegistration& registration);
    void addFeedback(const FeedbackEntry& feedback);
    // Stores the submission whole and returns the device's game id: its existing one, or
    // `newGameId` when this is its first submission.
    std::string addStats(const StatsSubmission& submission);

    // The device's game id: its existing one, or `newGameId` claimed for it now.
    std::string gameIdFor(const std::string& deviceId, const std::string& newGameId, int64_t now);
    // Stores the logged submissions in one transaction, each under the game id it was answered
    // with; entries stored before are skipped.
    void loadLogged(const std::vector<LoggedSubmission>& entries);

    // Remote settings: key and JSON value text, ordered by key.
    std::vector<std::pair<std::string, std::string>> settings();
    void setSetting(const std::string& key, const std::string& jsonValue, int64_t now);
    bool unsetSetting(const std::string& key);

    DashboardSummary dashboard(size_t topObjectsPerLevel, size_t feedbackCount);
    StoredCounts counts();
    int schemaVersion();

private:
    std::vector<std::optional<std::string>> storeBatch(const std::vector<const StatsSubmission*>& batch);
    std::string addStatsInTransaction(SqlConnection& connection, const StatsSubmission& submission);

    SqlDialect dialect_;
    Connect connect_;
    ConnectionPool pool_;
    StatsBatcher batcher_;
};

// Opens the database named by `url`, bringing its schema up to date. Throws StorageError.
std::unique_ptr<Storage> openStorage(const std::string& url, size_t connections,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace server
