// The local submission log on its own: entries survive a reopen, a torn end is cut off, appends
// from many threads share flushes, and loading an entry twice stores it once.
#include "server/storage.h"
#include "server/submission_log.h"
#include "tests/server/support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

using namespace server;
using server_test::TempFolder;

namespace {

StatsSubmission submission(const std::string& device, int marker) {
    StatsSubmission s;
    s.deviceId = device;
    s.platform = "android";
    s.appVersion = "1.0";
    s.newGameId = "game-of-" + device;
    s.levels = {{1, marker}};
    s.objects = {{1, "toy-car", 2}};
    s.receivedAt = 1773489600;
    s.receivedDay = "2026-03-14";
    return s;
}

// While it lives, a write that grows a file past `bytes` writes up to there and then fails, also
// for root; SIGXFSZ is ignored so the write returns instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

TEST(SubmissionLog, EntriesSurviveAReopenAndATornEndIsCutOff) {
    TempFolder folder;
    std::vector<std::string> ids;
    {
        SubmissionLog log(folder.path());
        for (int i = 0; i < 3; ++i) ids.push_back(log.append(submission("d", i)));
    }
    // A crash in the middle of a write leaves part of an entry behind.
    std::ofstream(folder.file("submissions.log"), std::ios::app | std::ios::binary) << std::string("\x40\x00\x00\x00" "ab", 6);

    SubmissionLog log(folder.path());
    EXPECT_EQ(log.pending(), 3u);
    ids.push_back(log.append(submission("d", 3)));
    SubmissionLog::Batch batch = log.unloaded(100);
    ASSERT_EQ(batch.entries.size(), 4u);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(batch.entries[i].entryId, ids[i]);
        EXPECT_EQ(batch.entries[i].submission.levels.at(0).time_spent, static_cast<int>(i));
    }
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

    log.markLoaded(batch);
    EXPECT_EQ(log.pending(), 0u);
    EXPECT_TRUE(log.unloaded(100).entries.empty());
    SubmissionLog reopened(folder.path());
    EXPECT_TRUE(reopened.unloaded(100).entries.empty());
    EXPECT_NE(reopened.append(submission("d", 4)), ids.back()) << "ids are never given twice";
}

TEST(SubmissionLog, AppendsFromManyThreadsAreAllKept) {
    TempFolder folder;
    SubmissionLog log(folder.path());
    constexpr int kThreads = 16;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) log.append(submission("d" + std::to_string(t), t * 1000 + i));
        });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<int> markers;
    std::set<std::string> ids;
    for (SubmissionLog::Batch batch = log.unloaded(64); !batch.entries.empty(); batch = log.unloaded(64)) {
        for (const LoggedSubmission& entry : batch.entries) {
            markers.insert(entry.submission.levels.at(0).time_spent);
            ids.insert(entry.entryId);
        }
        log.markLoaded(batch);
    }
    EXPECT_EQ(markers.size(), size_t(kThreads * kEach));
    EXPECT_EQ(ids.size(), size_t(kThreads * kEach));
}

TEST(SubmissionLog, LoadingAnEntryTwiceStoresItOnce) {
    TempFolder folder;
    std::unique_ptr<Storage> storage = openStorage("sqlite:" + folder.file("server.db"), 1);
    SubmissionLog log(folder.file("log"));
    log.append(submission("d1", 1));
    log.append(submission("d2", 2));
    SubmissionLog::Batch batch = log.unloaded(100);
    storage->loadLogged(batch.entries);
    // A crash before the checkpoint moved: the next start loads the same entries again.
    storage->loadLogged(batch.entries);
    StoredCounts counts = storage->counts();
    EXPECT_EQ(counts.submissions, 2);
    EXPECT_EQ(counts.levelRows, 2);
    EXPECT_EQ(counts.objectRows, 2);
}

// A write that fails fails its own append only: the next append writes over what it left, and
// a reopen finds every accepted entry under dense, unique ids.
TEST(SubmissionLog, AFailedWriteFailsItsAppendAndTheNextOneWorks) {
    TempFolder folder;
    const std::filesystem::path file = folder.file("submissions.log");
    SubmissionLog log(folder.path());
    std::vector<std::string> ids{log.append(submission("d", 0))};
    const auto goodSize = std::filesystem::file_size(file);
    StatsSubmission large = submission("d", 1);
    large.objects.assign(50, {1, "toy-car", 2});
    {
        FileSizeLimit limit(goodSize + 20);
        EXPECT_THROW(log.append(large), StorageError);
    }
    EXPECT_EQ(std::filesystem::file_size(file), goodSize + 20) << "the failed write left a torn entry";
    EXPECT_EQ(log.pending(), 1u);

    ids.push_back(log.append(submission("d", 2)));
    EXPECT_EQ(log.pending(), 2u);
    SubmissionLog reopened(folder.path());
    EXPECT_EQ(reopened.pending(), 2u);
    ids.push_back(reopened.append(submission("d", 3)));
    SubmissionLog::Batch batch = reopened.unloaded(100);
    ASSERT_EQ(batch.entries.size(), 3u);
    const int markers[] = {0, 2, 3};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(batch.entries[i].entryId, ids[i]);
        EXPECT_EQ(batch.entries[i].submission.levels.at(0).time_spent, markers[i]);
    }
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}
