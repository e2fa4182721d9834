/*
 * A caller queues a pointer to a record on its own stack, then leads a batch or sleeps until some
 * leader marks that record done. The mutex guards the queue, the running count and the records. It
 * is released while the store callback runs, so new arrivals gather for the next batch.
 */
#include "server/stats_batcher.h"

#include <algorithm>

namespace server {

StatsBatcher::StatsBatcher(StoreBatch store, size_t concurrentBatches, size_t maxBatchSize)
    : store_(std::move(store)),
      concurrentBatches_(std::max<size_t>(concurrentBatches, 1)),
      maxBatchSize_(std::max<size_t>(maxBatchSize, 1)) {}

std::optional<std::string> StatsBatcher::submit(const StatsSubmission& submission) {
    Pending pending{&submission, std::nullopt, nullptr, false};
    std::unique_lock<std::mutex> lock(mutex_);
    queue_.push_back(&pending);
    while (!pending.done) {
        // A leader takes the oldest records, so with maxBatchSize_ or more ahead of it its own
        // stays queued and the loop makes it lead or wait again.
        if (running_ < concurrentBatches_ && !queue_.empty()) lead(lock);
        else finished_.wait(lock);
    }
    if (pending.error) std::rethrow_exception(pending.error);
    return pending.gameId;
}

size_t StatsBatcher::waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// Takes the oldest waiting submissions (this thread's own among them or not) and stores them.
void StatsBatcher::lead(std::unique_lock<std::mutex>& lock) {
    std::vector<Pending*> batch;
    while (!queue_.empty() && batch.size() < maxBatchSize_) {
        batch.push_back(queue_.front());
        queue_.pop_front();
    }
    ++running_;
    lock.unlock();
    std::vector<const StatsSubmission*> submissions;
    submissions.reserve(batch.size());
    for (Pending* p : batch) submissions.push_back(p->submission);
    std::vector<std::optional<std::string>> gameIds;
    std::exception_ptr error;
    try {
        gameIds = store_(submissions);
    } catch (...) {
        error = std::current_exception();
    }
    lock.lock();
    --running_;
    for (size_t i = 0; i < batch.size(); ++i) {
        batch[i]->error = error;
        if (!error && i < gameIds.size()) batch[i]->gameId = gameIds[i];
        batch[i]->done = true;
    }
    // Wakes the owners of finished records and also waiting threads that may lead now that
    // running_ has dropped.
    finished_.notify_all();
}

}  // namespace server
