/*
 * Takes submissions into a log and moves them to the database from a background thread. add
 * settles the game id, from the cache or the database, and appends the entry; loadLoop reads
 * batches back, loads them and marks them loaded. The two sides meet only in the log and the
 * storage.
 */
#include "server/logged_stats.h"

#include <chrono>

namespace server {

namespace {
constexpr auto kIdleWait = std::chrono::milliseconds(100);
constexpr auto kRetryWait = std::chrono::seconds(1);
}  // namespace

LoggedStats::LoggedStats(Storage& storage, const std::string& folder, ServerLog& log)
    : storage_(storage), log_(folder), serverLog_(log) {
    // Started in the body, when the members it uses exist; if opening the log throws, there is no
    // thread to join.
    loader_ = std::thread([this] { loadLoop(); });
}

LoggedStats::~LoggedStats() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        // Set under the lock, so the loader cannot miss the wake-up between checking the flag and
        // going to sleep.
        stopping_ = true;
    }
    stopped_.notify_all();
    loader_.join();
}

std::string LoggedStats::gameIdFor(const StatsSubmission& submission) {
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = gameIds_.find(submission.deviceId);
        if (it != gameIds_.end()) return it->second;
    }
    std::string gameId = storage_.gameIdFor(submission.deviceId, submission.newGameId, submission.receivedAt);
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // At 1048576 devices the whole cache is dropped; ids are then read from the database again.
    if (gameIds_.size() >= kMostCachedDevices) gameIds_.clear();
    gameIds_.emplace(submission.deviceId, gameId);
    return gameId;
}

std::string LoggedStats::add(StatsSubmission submission) {
    submission.newGameId = gameIdFor(submission);
    log_.append(submission);
    return submission.newGameId;
}

void LoggedStats::loadLoop() {
    bool reportedBacklog = false;
    uint64_t backlog = log_.pending();
    if (backlog > 0) serverLog_.info("log_replay", {{"entries", backlog}});
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(stopMutex_);
            if (stopping_) return;
        }
        SubmissionLog::Batch batch;
        try {
            batch = log_.unloaded(kBatchSize);
            if (batch.entries.empty()) {
                if (!reportedBacklog) {
                    serverLog_.info("log_caught_up", {{"replayed", backlog}});
                    reportedBacklog = true;
                }
                log_.waitForEntries(kIdleWait);
                continue;
            }
            storage_.loadLogged(batch.entries);
            // Only after loadLogged has returned: if it throws, the batch stays unmarked and is
            // read again.
            log_.markLoaded(batch);
        } catch (const StorageError& error) {
            // The entries stay in the log and are tried again.
            serverLog_.error("log_load_failed", {{"entries", batch.entries.size()}, {"error", error.what()}});
            std::unique_lock<std::mutex> lock(stopMutex_);
            stopped_.wait_for(lock, kRetryWait, [this] { return stopping_; });
        }
    }
}

}  // namespace server
