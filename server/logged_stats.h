#pragma once
// Statistics taken in through the local submission log instead of the database: a submission is
// answered once it is on this server's disk, and a loader thread moves batches of them into the
// database in the background, also those a crash left behind. A lost disk loses what the loader
// had not yet moved (`pending()` entries, normally well under a second's worth).
//
// The game id of the answer still comes from the database (read once per device and kept), so a
// device keeps one id across instances.

#include "server/server_log.h"
#include "server/storage.h"
#include "server/submission_log.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace server {

class LoggedStats {
public:
    static constexpr size_t kBatchSize = 512;

    // Opens the log in `folder` and starts the loader. Throws StorageError.
    LoggedStats(Storage& storage, const std::string& folder, ServerLog& log);
    // Stops the loader; what it has not loaded stays in the log for the next start.
    ~LoggedStats();

    // The submission's game id, once the submission is on disk. Throws StorageError.
    std::string add(StatsSubmission submission);
    // Entries on disk not yet in the database.
    uint64_t pending() { return log_.pending(); }

private:
    std::string gameIdFor(const StatsSubmission& submission);
    void loadLoop();

    static constexpr size_t kMostCachedDevices = 1 << 20;
    Storage& storage_;
    SubmissionLog log_;
    ServerLog& serverLog_;
    std::mutex cacheMutex_;
    std::unordered_map<std::string, std::string> gameIds_;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace server
