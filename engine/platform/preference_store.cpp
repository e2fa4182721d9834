/*
 * Keeps preferences in an in-memory map and mirrors them to an SQLite table. Getters and setters
 * touch only the map; setters also record changed keys, which save() replays as one transaction of
 * upserts and deletes. Opening ends in one of three states that steer save(): a live connection,
 * waiting for a file another connection has locked, or memory only. SQLite result codes choose
 * between them, so a code must be read before its connection is closed or used again.
 */
#include "engine/platform/preference_store.h"

#include "engine/core/log.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// The value column has no declared type, so SQLite keeps each value in the type it was bound with;
// readAll depends on that to tell int, float and text apart. A prefs table that already exists is
// left as it is, whatever its columns.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT.
bool isCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A valid database whose tables are not the store's (another program's file at this path).
bool isForeignShape(int code) {
    // A prefs table without a key or value column, for example, passes the schema step but makes
    // preparing the SELECT in readAll fail with SQLITE_ERROR.
    int primary = code & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_SCHEMA;
}

// Masking matters here too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// "<file>.corrupt-YYYYmmdd-HHMMSS[-n]" beside the store.
std::filesystem::path asideName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
    std::filesystem::path base = file;
    // += appends to the file name itself, where /= would add a directory level.
    base += std::string(".corrupt-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // If several stores are set aside within one second, the first takes the bare stamp, the next
    // gets "-2", then "-3". An error while probing makes exists() return false, which ends the
    // loop.
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base;
        candidate += "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the store and its WAL companions aside; true when the store path is free afterwards.
bool moveAside(const std::filesystem::path& file, const std::string& reason) {
    std::error_code ec;
    std::filesystem::path aside = asideName(file);
    std::filesystem::rename(file, aside, ec);
    // A rename that failed because there was no file to move still leaves the path free, so only a
    // file that is still there counts as failure.
    if (ec && std::filesystem::exists(file)) {
        log::error("Preference store " + file.string() + " is unusable (" + reason +
                   ") and could not be moved aside: " + ec.message());
        return false;
    }
    // SQLite finds these files by name, so they must not stay beside the fresh store that will use
    // the same path. Putting the suffix after the aside name keeps the set openable together.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = file;
        companion += suffix;
        if (!std::filesystem::exists(companion, ec)) continue;
        std::filesystem::path companionAside = aside;
        companionAside += suffix;
        std::filesystem::rename(companion, companionAside, ec);
        // A companion that cannot be renamed is deleted, because freeing the name matters more
        // than keeping its content.
        if (ec) std::filesystem::remove(companion, ec);
    }
    log::warning("Preference store " + file.string() + " is unusable (" + reason + "); moved aside to " +
                 aside.filename().string() + ", starting a fresh store");
    return true;
}

}  // namespace

// One SQLite connection with its prepared statements, owned together. Use an instance for a single
// open attempt: after a failure it still holds the handle, so the caller can ask lastCode() before
// destroying it.
struct PreferenceStore::Database {
    sqlite3* handle = nullptr;
    // Both statements are prepared by open() only; after openReadOnly() they stay null, so such a
    // connection cannot be used for commits.
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool damaged = false;  // the integrity check found faults

    // How long a statement waits for another connection's lock before it reports busy.
    static constexpr int kBusyMilliseconds = 2000;

    ~Database() {
        // Statements go before the connection they belong to. Finalizing a null statement does
        // nothing, which covers an open that failed halfway.
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        if (handle) sqlite3_close_v2(handle);
    }

    std::string lastError() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    // A null handle after an open attempt means SQLite could not even allocate the connection,
    // hence the out-of-memory code.
    int lastCode() const { return handle ? sqlite3_extended_errcode(handle) : SQLITE_NOMEM; }

    // Opens the file, checks it and reads every value. False with `error` set when unusable;
    // lastCode() then tells a damaged file from a busy or unreachable one.
    bool open(const std::filesystem::path& file, std::map<std::string, Value>& values, std::string& error,
              int busyMilliseconds = kBusyMilliseconds) {
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            error = lastError();
            return false;
        }
        sqlite3_busy_timeout(handle, busyMilliseconds);
        // The order matters: the schema step guarantees a table to read, and the integrity check
        // must pass before values are taken from the file. The first failing step leaves its
        // message in error.
        if (!exec(kSchema, error) || !quickCheck(error) || !readAll(values, error)) return false;
        if (sqlite3_prepare_v2(handle,
                               "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                               -1, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(handle, "DELETE FROM prefs WHERE key = ?1", -1, &remove, nullptr) != SQLITE_OK) {
            error = lastError();
            return false;
        }
        return true;
    }

    // Reads every value without writing anything (for a file that another process holds).
    bool openReadOnly(const std::filesystem::path& file, std::map<std::string, Value>& values, std::string& error) {
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            error = lastError();
            return false;
        }
        // No schema or integrity step follows, since the schema may write. A file without a prefs
        // table therefore fails in readAll.
        sqlite3_busy_timeout(handle, kBusyMilliseconds);
        return readAll(values, error);
    }

    bool exec(const char* sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : lastError();
        // SQLite allocates the message, so it must be released with sqlite3_free; that call
        // accepts null.
        sqlite3_free(message);
        return false;
    }

    bool quickCheck(std::string& error) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
            error = lastError();
            return false;
        }
        int rc = sqlite3_step(check);
        // A sound database yields a single row reading "ok"; otherwise the rows describe faults,
        // so the first row is enough to decide.
        bool ok = rc == SQLITE_ROW && std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
        if (rc != SQLITE_ROW) error = lastError();
        else if (!ok) {
            error = "integrity check failed";
            // The check itself ran without an SQLite error, so lastCode() would not report
            // corruption. This flag carries the verdict to PreferenceStore::open instead.
            damaged = true;
        }
        sqlite3_finalize(check);
        return ok;
    }

    bool readAll(std::map<std::string, Value>& values, std::string& error) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
            error = lastError();
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
            switch (sqlite3_column_type(select, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(select, 1);
                    // SQLite integers have 64 bits, so values outside int are clamped rather than
                    // wrapped: a stored 3000000000 is read as 2147483647.
                    values[key] = int(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
                    break;
                }
                // Floats are stored widened to double, and narrowing such a value back gives the
                // same float.
                case SQLITE_FLOAT: values[key] = float(sqlite3_column_double(select, 1)); break;
                case SQLITE_TEXT:
                    values[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)),
                                              size_t(sqlite3_column_bytes(select, 1)));
                    break;
                default: log::warning("Preference store: ignoring key \"" + key + "\" of an unknown type"); break;
            }
        }
        sqlite3_finalize(select);
        // The loop ends on any code other than a row, so only SQLITE_DONE proves that the whole
        // table was read. After a failure values may be partly filled, and callers drop it.
        if (rc != SQLITE_DONE) {
            error = lastError();
            return false;
        }
        return true;
    }

    // Runs one prepared statement for one key. Pass a value for the upsert and null for the
    // delete, which has no second parameter.
    bool bindAndStep(sqlite3_stmt* statement, const std::string& key, const Value* value) {
        // The statement is reused for many keys, and SQLite refuses new bindings until a stepped
        // statement has been reset.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* i = std::get_if<int>(value)) sqlite3_bind_int(statement, 2, *i);
            else if (auto* f = std::get_if<float>(value)) sqlite3_bind_double(statement, 2, double(*f));
            else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(statement, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
            }
        }
        return sqlite3_step(statement) == SQLITE_DONE;
    }
};

// Tries the file up to twice: a damaged or foreign file is moved aside after the first attempt,
// and the second creates a new one. A busy file leaves through openWhileLocked, and other failures
// fall through to memory only. The caller gets a store object in each of these cases.
std::shared_ptr<PreferenceStore> PreferenceStore::open(const std::filesystem::path& file) {
    std::shared_ptr<PreferenceStore> store(new PreferenceStore());
    store->file_ = file;
    std::error_code ec;
    // SQLite creates a missing file but not missing directories. An error here is not reported on
    // its own; it shows up when the open below fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto db = std::make_unique<Database>();
        std::map<std::string, Value> values;
        std::string error;
        if (db->open(file, values, error)) {
            store->db_ = std::move(db);
            store->values_ = std::move(values);
            return store;
        }
        // The code lives in the connection, so it is read before db.reset(). The connection must
        // then be closed before the file is renamed or opened again.
        const int code = db->lastCode();
        const bool damaged = db->damaged || isCorruption(code) || isForeignShape(code);
        db.reset();
        // Tested ahead of the damage branch so that a file in use elsewhere is not renamed under
        // its user.
        if (isBusy(code)) {
            store->openWhileLocked(error);
            return store;
        }
        if (!damaged) {
            log::error("Preference store " + file.string() + " cannot be opened: " + error);
            break;
        }
        if (attempt == 0 && !moveAside(file, error)) break;
        if (attempt == 1) log::error("Preference store " + file.string() + " cannot be created: " + error);
    }
    log::error("Preference store keeps its values in memory only for this run");
    store->inMemoryOnly_ = true;
    return store;
}

// Takes a snapshot of the values through a temporary read-only connection. db_ stays null
// afterwards, which is how save() knows it must call reopenWhenFree() first.
void PreferenceStore::openWhileLocked(const std::string& reason) {
    auto reader = std::make_unique<Database>();
    std::map<std::string, Value> values;
    std::string error;
    if (reader->openReadOnly(file_, values, error)) {
        values_ = std::move(values);
        waitingForFile_ = true;
        log::warning("Preference store " + file_.string() + " is held by another process (" + reason +
                     "); its values are read, changes wait until it is free");
        return;
    }
    log::error("Preference store " + file_.string() + " is held by another process and cannot be read (" + error +
               "); the file is left as it is and this run keeps its values in memory only");
    inMemoryOnly_ = true;
}

// A store opened while another process held its file takes the file over once it is free.
bool PreferenceStore::reopenWhenFree() {
    auto db = std::make_unique<Database>();
    std::map<std::string, Value> stored;
    std::string error;
    // Zero wait, because this runs from save() at the end of frames with pending changes, and a
    // lock must not hold up the frame. The values read here are dropped: values_ keeps serving the
    // getters, and only pending changes are written over the file.
    if (!db->open(file_, stored, error, 0)) return false;
    db_ = std::move(db);
    sqlite3_busy_timeout(db_->handle, 0);  // until the first commit goes through
    return true;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

int PreferenceStore::getInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    // Types are not converted: after setInt("volume", 3), getFloat("volume", 1) returns 1.
    return v ? *v : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferenceStore::set(const std::string& key, Value value) {
    values_[key] = std::move(value);
    // Only the key is recorded; save() looks up the value at commit time. Ten writes to one key in
    // a frame thus cost one upsert.
    changed_.insert(key);
}

void PreferenceStore::setInt(const std::string& key, int value) { set(key, value); }
void PreferenceStore::setFloat(const std::string& key, float value) { set(key, value); }
void PreferenceStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void PreferenceStore::deleteKey(const std::string& key) {
    // The key is now in changed_ but not in values_, which save() reads as a delete. Deleting an
    // absent key leaves nothing pending.
    if (values_.erase(key)) changed_.insert(key);
}

void PreferenceStore::deleteAll() {
    values_.clear();
    // Emptying the whole table covers the earlier changes, so only keys set after this call need
    // recording.
    changed_.clear();
    clearAll_ = true;
}

// Writes pending changes in one transaction, and clears the pending state only after COMMIT
// succeeds. A failure rolls back and keeps the changes for a later call, whether the file was busy
// or the write failed.
bool PreferenceStore::save() {
    if (!hasPendingChanges()) return true;
    if (inMemoryOnly_) {
        // Nothing will be written, so the pending marks are dropped; otherwise endOfFrame would
        // call save() again on each frame.
        changed_.clear();
        clearAll_ = false;
        return true;
    }
    // Past this line db_ is set: a store without a connection is either memory only or waiting for
    // its file.
    if (waitingForFile_ && !db_ && !reopenWhenFree()) return false;
    std::string error;
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere normally shows here, before
    // any row is touched.
    bool ok = db_->exec("BEGIN IMMEDIATE", error);
    // The clear must precede the upserts. After deleteAll() and setInt("a", 1), the table is
    // emptied and then "a" is written; the other order would lose it.
    if (ok && clearAll_) ok = db_->exec("DELETE FROM prefs", error);
    for (auto it = changed_.begin(); ok && it != changed_.end(); ++it) {
        auto value = values_.find(*it);
        ok = value != values_.end() ? db_->bindAndStep(db_->upsert, *it, &value->second)
                                    : db_->bindAndStep(db_->remove, *it, nullptr);
        if (!ok) error = db_->lastError();
    }
    if (ok) ok = db_->exec("COMMIT", error);
    if (ok) {
        changed_.clear();
        clearAll_ = false;
        if (waitingForFile_) {
            waitingForFile_ = false;
            sqlite3_busy_timeout(db_->handle, Database::kBusyMilliseconds);
            log::info("Preference store " + file_.string() + " is free again; pending changes are committed");
        }
        return true;
    }
    // Read before ROLLBACK, whose own result would replace the code.
    int code = db_->lastCode();
    std::string ignored;
    db_->exec("ROLLBACK", ignored);
    if (isBusy(code)) {
        // Later frames try again without waiting, so a held file never stalls the game.
        if (!waitingForFile_)
            log::warning("Preference store " + file_.string() + " is held by another process (" + error +
                         "); changes wait until it is free");
        // With the flag set, the warning above is not repeated on later attempts. The next
        // successful commit clears it and restores the 2000 ms wait.
        waitingForFile_ = true;
        sqlite3_busy_timeout(db_->handle, 0);
        return false;
    }
    log::error("Preference store " + file_.string() + ": commit failed: " + error);
    if (isCorruption(code)) {
        // Every value is in memory: start a fresh file and write them all again.
        db_.reset();
        std::map<std::string, Value> discarded;
        auto fresh = std::make_unique<Database>();
        if (moveAside(file_, error) && fresh->open(file_, discarded, error)) {
            db_ = std::move(fresh);
            clearAll_ = true;
            // The replacement file starts empty, so every key in memory is marked, not just those
            // changed since the last commit. The nested save() then writes them through the normal
            // path.
            for (const auto& [key, value] : values_) changed_.insert(key);
            return save();
        }
        log::error("Preference store keeps its values in memory only for this run");
        inMemoryOnly_ = true;
    }
    return false;
}

Json PreferenceStore::rawValues() const {
    Json out = Json::object();
    for (const auto& [key, value] : values_)
        std::visit([&, &key = key](const auto& v) {
            // Floats go through floatForJson, while int and string are assigned directly.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) out[key] = floatForJson(v);
            else out[key] = v;
        }, value);
    return out;
}

void PreferenceStore::endOfFrame() {
    if (hasPendingChanges()) save();
}

void PreferenceStore::shutdown() {
    // The last attempt to commit. The extra message is for a held file only; other commit failures
    // are logged inside save().
    if (!save() && waitingForFile_)
        log::error("Preference store " + file_.string() +
                   " is still held by another process; this run's changes are not stored");
}

}  // namespace engine
