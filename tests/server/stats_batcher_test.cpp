/*
 * Checks how a StatsBatcher groups concurrent submissions and hands results back to their callers.
 * Each test gives the batcher a HeldStore as its storage callback: the store blocks inside the
 * callback, records the size of the batch and then answers with one id per submission or throws.
 * By holding the first call open, the first test builds up a queue of known length before anything
 * else can be stored.
 */
#include "server/sql_connection.h"
#include "server/stats_batcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace server;

namespace {

// A store whose first batch is held until the test lets it go, so the next requests queue up.
struct HeldStore {
    std::mutex mutex;
    std::condition_variable released;
    bool hold = true;
    std::vector<size_t> batchSizes;
    bool fail = false;

    std::vector<std::optional<std::string>> operator()(const std::vector<const StatsSubmission*>& batch) {
        std::unique_lock<std::mutex> lock(mutex);
        // Waiting gives up the mutex, so release() can take it and change hold; with hold already
        // false the call passes straight through.
        released.wait(lock, [&] { return !hold; });
        batchSizes.push_back(batch.size());
        if (fail) throw StorageError("database gone");
        std::vector<std::optional<std::string>> ids;
        // Ids follow batch order and carry the device id, so "d3" must come back as "game-of-d3"
        // and a mixed-up answer shows.
        for (const StatsSubmission* s : batch) ids.push_back("game-of-" + s->deviceId);
        return ids;
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        hold = false;
        released.notify_all();
    }
};

}  // namespace

TEST(StatsBatcher, RequestsArrivingDuringABatchGoTogetherInTheNext) {
    HeldStore store;
    StatsBatcher batcher([&](const auto& batch) { return store(batch); }, 1, 64);
    std::vector<StatsSubmission> submissions(5);
    std::vector<std::optional<std::string>> ids(5);
    for (size_t i = 0; i < submissions.size(); ++i) submissions[i].deviceId = "d" + std::to_string(i);

    std::thread first([&] { ids[0] = batcher.submit(submissions[0]); });
    while (batcher.waiting() != 0) std::this_thread::yield();  // the first batch is under way
    std::vector<std::thread> others;
    // The index is captured by value because the loop goes on changing it, while each thread
    // writes only its own element of ids.
    for (size_t i = 1; i < submissions.size(); ++i) others.emplace_back([&, i] { ids[i] = batcher.submit(submissions[i]); });
    while (batcher.waiting() != 4) std::this_thread::yield();
    store.release();
    first.join();
    for (std::thread& t : others) t.join();

    EXPECT_EQ(store.batchSizes, (std::vector<size_t>{1, 4}));
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], "game-of-d" + std::to_string(i));
}

TEST(StatsBatcher, AFailedBatchFailsEveryRequestInIt) {
    HeldStore store;
    store.hold = false;
    store.fail = true;
    StatsBatcher batcher([&](const auto& batch) { return store(batch); }, 2, 64);
    StatsSubmission submission;
    submission.deviceId = "d";
    EXPECT_THROW(batcher.submit(submission), StorageError);
    // The batcher keeps working afterwards.
    store.fail = false;
    EXPECT_EQ(batcher.submit(submission), "game-of-d");
}
