#pragma once
// The key-value preference store: int, float and string values on an SQLite file.
//
// Writes are visible at once and kept in memory; the changed keys are committed in one
// transaction at the end of every frame that changed something (endOfFrame), on save() and at
// shutdown, so a crash loses at most the current frame. A store file that SQLite reports as
// damaged is moved aside (logged) and a fresh store starts in its place. A file that another
// process holds is never taken for damaged: its values are read read-only and changes wait
// (pending, in memory) until the file is free; when even reading is refused, the run keeps its
// values in memory and leaves the file untouched.
//
// Getters return the default when the key is absent or holds another type.

#include "engine/core/engine_system.h"
#include "engine/core/record.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore : public EngineSystem {
public:
    using Value = std::variant<int, float, std::string>;

    // Opens (or creates) the store file; never fails: a damaged file is moved aside, and when
    // no file can be used at all the store lives in memory only (logged).
    static std::shared_ptr<PreferenceStore> open(const std::filesystem::path& file);
    ~PreferenceStore() override;

    bool hasKey(const std::string& key) const;
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();
    // Commits pending changes now. False (logged) when the file could not be written; the
    // changes stay pending and are tried again at the next commit.
    bool save();

    bool hasPendingChanges() const { return !changed_.empty() || clearAll_; }
    // Every key with its raw stored value (numbers and strings), in key order.
    Json rawValues() const;
    const std::filesystem::path& file() const { return file_; }
    // True when the store could not use its file and keeps values in memory only.
    bool inMemoryOnly() const { return inMemoryOnly_; }
    // True while another process holds the file: values were read, commits wait for it.
    bool waitingForFile() const { return waitingForFile_; }

    void endOfFrame() override;
    void shutdown() override;

private:
    struct Database;
    PreferenceStore() = default;
    void set(const std::string& key, Value value);
    void openWhileLocked(const std::string& reason);
    bool reopenWhenFree();

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    std::map<std::string, Value> values_;
    std::set<std::string> changed_;  // keys written or deleted since the last commit
    bool clearAll_ = false;
    bool inMemoryOnly_ = false;
    bool waitingForFile_ = false;
};

}  // namespace engine
