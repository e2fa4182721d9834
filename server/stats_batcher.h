#pragma once
// Group commit for statistics submissions: requests that arrive while the database is busy are
// stored together, in one transaction, by whichever request thread is free to lead the next
// batch. A lone request is stored at once, without waiting for company. Each submission stays
// whole or absent: a batch is committed or rolled back as one.

#include "server/storage_records.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

class StatsBatcher {
public:
    // Stores the submissions in one transaction and gives each its game id, or nothing for one
    // that must be stored again on its own (it lost a concurrent first claim of its game id).
    using StoreBatch =
        std::function<std::vector<std::optional<std::string>>(const std::vector<const StatsSubmission*>&)>;

    StatsBatcher(StoreBatch store, size_t concurrentBatches, size_t maxBatchSize);

    // The submission's game id, or nothing as above. Throws what the batch threw.
    std::optional<std::string> submit(const StatsSubmission& submission);

    // Submissions waiting for a batch to take them.
    size_t waiting();

private:
    struct Pending {
        const StatsSubmission* submission;
        std::optional<std::string> gameId;
        std::exception_ptr error;
        bool done = false;
    };

    void lead(std::unique_lock<std::mutex>& lock);

    StoreBatch store_;
    size_t concurrentBatches_;
    size_t maxBatchSize_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::deque<Pending*> queue_;
    size_t running_ = 0;
};

}  // namespace server
