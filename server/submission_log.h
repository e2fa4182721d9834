#pragma once
// A local append-only log of statistics submissions, written before a submission is answered,
// so the database can be filled later by a loader without losing what was acknowledged.
//
// Appends that arrive while another is being flushed share the next write and fdatasync. Each
// entry gets an id that stays unique for the log's whole life (the log's own random name and a
// sequence number, given when the entry is written); the loader stores it with the submission, so
// loading an entry twice after a crash stores it once. A failed write fails the appends it carried
// only: what it may have left past the last good entry is cut off before the next write. The loader's progress is a checkpoint file replaced atomically; on open,
// a torn entry at the end (a crash in the middle of a write) is cut off.
//
// Files in the folder: "submissions.log" (entries: 4-byte length, 4-byte CRC-32, JSON with the
// entry's id) and "checkpoint" (the log's name, the offset and the sequence number of the first
// entry not yet loaded).

#include "server/storage_records.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace server {

struct LoggedSubmission {
    std::string entryId;
    StatsSubmission submission;
};

// The entry as one JSON object: "log_entry", the submission's members in snake case, "game_id"
// the one it was answered with, "levels" and "objects" as arrays. The log and the database
// loader both read this form.
nlohmann::ordered_json loggedSubmissionJson(const std::string& entryId, const StatsSubmission& submission);

class SubmissionLog {
public:
    // Opens or creates the log in `folder`. Throws StorageError.
    explicit SubmissionLog(std::string folder);
    ~SubmissionLog();
    SubmissionLog(const SubmissionLog&) = delete;
    SubmissionLog& operator=(const SubmissionLog&) = delete;

    // Returns once the entry is on disk; its id. Throws StorageError when this entry's write
    // fails (the next append tries again).
    std::string append(const StatsSubmission& submission);

    // Up to `max` entries from the checkpoint on, and where the checkpoint goes once they are
    // loaded.
    struct Batch {
        std::vector<LoggedSubmission> entries;
        uint64_t endOffset = 0;
        uint64_t endSequence = 0;
    };
    Batch unloaded(size_t max);
    // Moves the checkpoint past a loaded batch (on disk at most a second later); when that
    // empties a large log, the file starts over.
    void markLoaded(const Batch& batch);
    // Waits until an entry is appended after the checkpoint, or `limit` passes.
    void waitForEntries(std::chrono::milliseconds limit);
    // Entries on disk that the loader has not loaded.
    uint64_t pending();

private:
    // An append waiting for the write that carries it.
    struct Waiting {
        const StatsSubmission* submission = nullptr;
        std::string entryId;
        bool done = false;
        std::string error;  // empty: on disk
    };
    void flushPending(std::unique_lock<std::mutex>& lock);
    void writeCheckpoint(const std::string& logId, uint64_t offset, uint64_t sequence);

    std::string folder_;
    std::string logId_;
    int fd_ = -1;

    std::mutex mutex_;
    std::condition_variable durable_;
    std::vector<Waiting*> waiting_;  // appends for the next flush
    uint64_t durableSequence_ = 0;   // entries on disk; the next entry's sequence number
    uint64_t fileSize_ = 0;          // bytes of whole entries on disk
    bool flushing_ = false;
    bool tornTail_ = false;          // a failed write may have left bytes past fileSize_
    uint64_t checkpointOffset_ = 0;
    uint64_t checkpointSequence_ = 0;
    std::chrono::steady_clock::time_point checkpointWritten_{};
};

}  // namespace server
