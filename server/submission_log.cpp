/*
 * Keeps submissions in a local file until a loader has taken them over. Threads calling append
 * queue their entries, and one of them writes the queue for all through flushPending. The loader
 * calls unloaded for a batch, stores it, and only then passes that batch to markLoaded, which
 * moves the checkpoint. mutex_ guards the queue and the positions, while normal file writes run
 * outside it with flushing_ admitting one writer at a time.
 */
#include "server/submission_log.h"

#include "engine/core/json_input.h"
#include "engine/core/record.h"
#include "server/random_ids.h"
#include "server/sql_connection.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace server {

namespace {

using ShredderGame::ApiModels::Stats;
constexpr const char* kLogFile = "/submissions.log";
constexpr size_t kEntryHead = 8;
// Larger entries are not ours: the request body limit keeps real ones far smaller.
constexpr uint32_t kLongestEntry = 16 << 20;
// The file starts over once everything in it is loaded and it has grown past this.
constexpr uint64_t kRestartAbove = 64 << 20;
constexpr auto kCheckpointInterval = std::chrono::seconds(1);

[[noreturn]] void fail(const std::string& what) {
    throw StorageError("submission log: " + what + ": " + std::strerror(errno));
}

// Writes the low byte first whatever the machine's byte order: 300 (0x12C) becomes 2C 01 00 00.
void putU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint32_t getU32(const char* in) {
    uint32_t value = 0;
    // The step through unsigned char matters where char is signed: a byte of 0x80 would otherwise
    // widen to 0xFFFFFF80 and spoil the higher bytes.
    for (int i = 0; i < 4; ++i) value |= uint32_t(static_cast<unsigned char>(in[i])) << (8 * i);
    return value;
}

uint32_t crcOf(std::string_view bytes) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

}  // namespace

// The keys here must match those decode asks for, since it refuses an entry that lacks one.
nlohmann::ordered_json loggedSubmissionJson(const std::string& entryId, const StatsSubmission& s) {
    return {{"log_entry", entryId},
            {"device_id", s.deviceId},
            {"platform", s.platform},
            {"app_version", s.appVersion},
            {"submitted_game_id", s.submittedGameId},
            {"game_id", s.newGameId},
            {"received_at", s.receivedAt},
            {"received_day", s.receivedDay},
            {"levels", engine::JsonCodec<std::vector<Stats::LevelStat>>::write(s.levels)},
            {"objects", engine::JsonCodec<std::vector<Stats::ObjectStat>>::write(s.objects)}};
}

namespace {

std::string encode(const std::string& entryId, const StatsSubmission& s) {
    // With the replace handler, text that is not valid UTF-8 gets substitute characters. The
    // default handler would throw, in the middle of a flush that carries other threads' entries
    // too.
    std::string payload = loggedSubmissionJson(entryId, s).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    std::string entry;
    putU32(entry, static_cast<uint32_t>(payload.size()));
    putU32(entry, crcOf(payload));
    return entry + payload;
}

// Returns false for a non-object, a missing key or a value of the wrong type; `out` may be partly
// filled by then. The logged "game_id" comes back as newGameId.
bool decode(std::string_view payload, LoggedSubmission& out) {
    engine::Json json = engine::parseJsonInput(payload);
    if (!json.is_object()) return false;
    try {
        out.entryId = json.at("log_entry").get<std::string>();
        StatsSubmission& s = out.submission;
        s.deviceId = json.at("device_id").get<std::string>();
        s.platform = json.at("platform").get<std::string>();
        s.appVersion = json.at("app_version").get<std::string>();
        s.submittedGameId = json.at("submitted_game_id").get<std::string>();
        s.newGameId = json.at("game_id").get<std::string>();
        s.receivedAt = json.at("received_at").get<int64_t>();
        s.receivedDay = json.at("received_day").get<std::string>();
        engine::JsonReadErrors errors;
        engine::JsonCodec<std::vector<Stats::LevelStat>>::read(json.at("levels"), s.levels, errors, "levels");
        engine::JsonCodec<std::vector<Stats::ObjectStat>>::read(json.at("objects"), s.objects, errors, "objects");
        return errors.ok();
    } catch (const std::exception&) {
        return false;
    }
}

// A file that cannot be opened reads as an empty string, which the constructor relies on for a
// folder with no checkpoint yet.
std::string readWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Writes `text` to `path` through a temporary file, so a crash leaves the old or the new one.
void replaceFile(const std::string& folder, const std::string& path, const std::string& text) {
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot write " + temporary);
    // The data is synced before the rename, so the final name cannot come to stand for contents
    // that have not reached the disk.
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) fail("cannot replace " + path);
    // Syncing the folder makes the rename itself last through a power loss. This step is best
    // effort: its failure is not reported.
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

}  // namespace

SubmissionLog::SubmissionLog(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) throw StorageError("submission log: cannot create " + folder_ + ": " + ec.message());
    std::istringstream checkpoint(readWhole(folder_ + "/checkpoint"));
    checkpoint >> logId_ >> checkpointOffset_ >> checkpointSequence_;
    // No name means no usable checkpoint: counting starts at 0 under a fresh random name, so new
    // ids do not clash with ids already inside an existing log file.
    if (logId_.empty()) {
        logId_ = randomHex(8);
        checkpointOffset_ = checkpointSequence_ = 0;
        writeCheckpoint(logId_, 0, 0);
    }

    fd_ = open((folder_ + kLogFile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) fail("cannot open " + folder_ + kLogFile);
    // Count the entries after the checkpoint and cut off a torn one at the end.
    std::string bytes = readWhole(folder_ + kLogFile);
    // The scan starts at the checkpoint. From offset 0, one entry with a 100-byte payload moves it
    // to 108; if 5 stray bytes follow, no head fits, and the file is cut back to 108 with one
    // entry counted.
    uint64_t offset = std::min<uint64_t>(checkpointOffset_, bytes.size());
    uint64_t sequence = checkpointSequence_;
    while (offset + kEntryHead <= bytes.size()) {
        uint32_t length = getU32(bytes.data() + offset);
        // Zero is refused because a zero-filled tail would otherwise pass as entries: length 0
        // with CRC 0, which is the CRC of no bytes. The bounds are checked before the payload is
        // touched.
        if (length == 0 || length > kLongestEntry || offset + kEntryHead + length > bytes.size()) break;
        std::string_view payload(bytes.data() + offset + kEntryHead, length);
        if (getU32(bytes.data() + offset + 4) != crcOf(payload)) break;
        offset += kEntryHead + length;
        ++sequence;
    }
    if (offset < bytes.size() && (ftruncate(fd_, static_cast<off_t>(offset)) != 0 || fdatasync(fd_) != 0)) {
        fail("cannot cut the torn end of " + folder_ + kLogFile);
    }
    fileSize_ = offset;
    durableSequence_ = sequence;
}

// No other thread may still be inside a method, as they use the descriptor without the lock.
SubmissionLog::~SubmissionLog() {
    if (fd_ >= 0) close(fd_);
}

std::string SubmissionLog::append(const StatsSubmission& submission) {
    std::unique_lock<std::mutex> lock(mutex_);
    Waiting mine;
    // The queue points at this stack object and at the caller's submission. Both stay valid
    // because append does not return before `done` is set.
    mine.submission = &submission;
    waiting_.push_back(&mine);
    // The first to find no flush under way writes everything waiting, its own entry included;
    // the others wait for a flush that carries theirs.
    while (!mine.done) {
        // Say B and C arrive while A writes. When A finishes, whichever wakes first finds
        // flushing_ clear and writes both entries; the other finds its entry done or waits once
        // more.
        if (!flushing_) flushPending(lock);
        else durable_.wait(lock);
    }
    if (!mine.error.empty()) throw StorageError("submission log: " + mine.error);
    return mine.entryId;
}

// Sequence numbers are given here, in file order, so a failed write leaves no gap in them.
void SubmissionLog::flushPending(std::unique_lock<std::mutex>& lock) {
    flushing_ = true;
    std::vector<Waiting*> batch;
    // Taking the whole queue leaves waiting_ empty, so appends arriving during the write collect
    // for the next flush.
    batch.swap(waiting_);
    std::string bytes;
    uint64_t sequence = durableSequence_;
    for (Waiting* entry : batch) {
        // With durableSequence_ at 5, three entries get numbers 5, 6 and 7. Success moves the
        // count to 8; after a failure it stays 5 and the numbers are given out again.
        entry->entryId = logId_ + "-" + std::to_string(sequence++);
        bytes += encode(entry->entryId, *entry->submission);
    }
    // These copies stay true while unlocked: no second flush starts and markLoaded does not
    // restart the file as long as flushing_ is set.
    const uint64_t at = fileSize_;
    const bool cutFirst = tornTail_;
    lock.unlock();
    std::string error;
    errno = 0;
    // Overwriting alone would not do: if 300 failed bytes sit at offset 1000 and the next write is
    // 200 bytes, 100 old bytes remain after 1200 and could be taken for entries on reopening.
    if (cutFirst && (ftruncate(fd_, static_cast<off_t>(at)) != 0 || fdatasync(fd_) != 0)) {
        error = std::string("cannot cut a failed write off ") + folder_ + kLogFile + ": " + std::strerror(errno);
    } else if (pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at)) != static_cast<ssize_t>(bytes.size()) ||
               fdatasync(fd_) != 0) {
        // A short write sets no errno.
        error = std::string("cannot write ") + folder_ + kLogFile + ": " + (errno ? std::strerror(errno) : "short write");
    }
    lock.lock();
    flushing_ = false;
    if (error.empty()) {
        // The size grows only after the sync succeeded, so unloaded, which stops at fileSize_,
        // does not hand out entries that may yet vanish.
        fileSize_ = at + bytes.size();
        durableSequence_ = sequence;
        tornTail_ = false;
    } else {
        tornTail_ = true;
    }
    for (Waiting* entry : batch) {
        entry->done = true;
        entry->error = error;
    }
    // Appenders and waitForEntries share this condition variable, so waking just one thread could
    // wake the wrong one.
    durable_.notify_all();
}

// Reads without the lock, as appends write only past `upTo`. markLoaded may empty the file, so it
// must not run alongside this. Nothing is moved here: calling again before markLoaded starts from
// the same entry.
SubmissionLog::Batch SubmissionLog::unloaded(size_t max) {
    uint64_t from;
    uint64_t sequence;
    uint64_t upTo;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        from = checkpointOffset_;
        sequence = checkpointSequence_;
        upTo = fileSize_;
    }
    Batch batch;
    batch.endOffset = from;
    batch.endSequence = sequence;
    std::string head(kEntryHead, '\0');
    while (batch.entries.size() < max && batch.endOffset + kEntryHead <= upTo) {
        if (pread(fd_, head.data(), kEntryHead, static_cast<off_t>(batch.endOffset)) != kEntryHead) break;
        uint32_t length = getU32(head.data());
        std::string payload(length, '\0');
        if (length > kLongestEntry ||
            pread(fd_, payload.data(), length, static_cast<off_t>(batch.endOffset + kEntryHead)) != length ||
            getU32(head.data() + 4) != crcOf(payload)) {
            throw StorageError("submission log: entry at offset " + std::to_string(batch.endOffset) + " is damaged");
        }
        LoggedSubmission entry;
        if (!decode(payload, entry)) {
            throw StorageError("submission log: entry at offset " + std::to_string(batch.endOffset) + " is unreadable");
        }
        batch.entries.push_back(std::move(entry));
        // Offset and sequence advance together, so both name the same next entry: a 100-byte
        // payload at offset 108, number 1, leads to offset 216, number 2.
        batch.endOffset += kEntryHead + length;
        ++batch.endSequence;
    }
    return batch;
}

void SubmissionLog::markLoaded(const Batch& batch) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Caught up with a large file: start it over under a new name, under the lock so no append
    // comes between. Should the file outlive a crash here, its entries are loaded again and
    // dropped as duplicates, and new ones cannot take their ids.
    if (batch.endOffset == fileSize_ && !flushing_ && fileSize_ > kRestartAbove) {
        logId_ = randomHex(8);
        durableSequence_ = 0;
        // The new checkpoint goes to disk before the file is emptied. In the reverse order, a
        // crash in between would leave the old offset pointing past the end of an empty file.
        writeCheckpoint(logId_, 0, 0);
        if (ftruncate(fd_, 0) != 0 || fdatasync(fd_) != 0) fail("cannot restart " + folder_ + kLogFile);
        fileSize_ = 0;
        tornTail_ = false;
        checkpointOffset_ = checkpointSequence_ = 0;
        return;
    }
    checkpointOffset_ = batch.endOffset;
    checkpointSequence_ = batch.endSequence;
    // The file is written now and then, not after every batch, and outside the lock: it shares
    // the disk with the appends, and entries loaded again after a crash are dropped anyway.
    auto now = std::chrono::steady_clock::now();
    // After a write at 10.0 s, calls at 10.4 and 10.9 move only the checkpoint in memory, which
    // unloaded uses; one at 11.0 writes the file again.
    if (now - checkpointWritten_ < kCheckpointInterval) return;
    checkpointWritten_ = now;
    // Copied while locked, because logId_ is shared and the write below runs unlocked.
    std::string logId = logId_;
    lock.unlock();
    writeCheckpoint(logId, batch.endOffset, batch.endSequence);
}

void SubmissionLog::writeCheckpoint(const std::string& logId, uint64_t offset, uint64_t sequence) {
    // The constructor reads these three fields back with >>, so the name must hold no whitespace.
    replaceFile(folder_, folder_ + "/checkpoint",
                logId + " " + std::to_string(offset) + " " + std::to_string(sequence) + "\n");
}

void SubmissionLog::waitForEntries(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so entries already waiting return at once. A
    // timeout is not reported; unloaded then simply gives an empty batch.
    durable_.wait_for(lock, limit, [&] { return durableSequence_ > checkpointSequence_; });
}

uint64_t SubmissionLog::pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return durableSequence_ - checkpointSequence_;
}

}  // namespace server
