/*
 * Checks the preference store against real SQLite files: values and their types across reopening,
 * when writes are committed, and what happens to files that are corrupt, of another shape or
 * locked. Most tests write through one store, close it and open a second on the same path, so that
 * the values read must come from disk. The kill test has a separate process do the writing, and
 * the lock test holds the file through a raw SQLite connection. Warnings are checked through the
 * engine's problem log, which is shared by the whole process and therefore cleared before each
 * test.
 */
#include "platform_test_support.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using engine::PreferenceStore;
using platformtest::TempFolder;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setEcho(false);
        engine::log::clearProblems();
    }
    void TearDown() override { engine::log::setEcho(true); }
    std::filesystem::path file() const { return folder_ / engine::kPreferenceFileName; }
    // Collects the files whose name contains ".corrupt-", the mark by which these tests recognise
    // a database that was moved aside.
    std::vector<std::filesystem::path> asideFiles() const {
        std::vector<std::filesystem::path> out;
        for (auto& entry : std::filesystem::directory_iterator(folder_.path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(entry.path());
        return out;
    }
    TempFolder folder_;
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirTypesAcrossReopening) {
    // Quotes and SQL inside the key would break or alter any statement built by pasting the key
    // into its text.
    const std::string awkwardKey = "x'); DROP TABLE prefs; --";
    {
        auto store = PreferenceStore::open(file());
        store->setInt("coins", -42);
        store->setFloat("Volume", 0.25f);
        // The literal is split because a hex escape takes in every hex digit that follows: the "a"
        // of "ais" would otherwise become part of \xa7.
        store->setString("Language", "Fran\xc3\xa7" "ais");
        store->setString(awkwardKey, "it's \"quoted\"");
        store->setString("empty", "");
        store->setInt("gone", 1);
        EXPECT_TRUE(store->hasKey("gone"));  // visible at once, before any commit
        store->deleteKey("gone");
        EXPECT_TRUE(store->save());
    }
    auto store = PreferenceStore::open(file());
    EXPECT_EQ(store->getInt("coins"), -42);
    EXPECT_FLOAT_EQ(store->getFloat("Volume"), 0.25f);
    EXPECT_EQ(store->getString("Language"), "Fran\xc3\xa7" "ais");
    EXPECT_EQ(store->getString(awkwardKey), "it's \"quoted\"");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_FALSE(store->hasKey("gone"));
    // Another type, or no key, gives the default.
    EXPECT_EQ(store->getInt("Volume", 7), 7);
    EXPECT_EQ(store->getString("coins", "none"), "none");
    EXPECT_FLOAT_EQ(store->getFloat("missing", 1.5f), 1.5f);
    // Keys are expected in byte order: capitals first, then lower case, with the awkward key last
    // because it starts with "x". The deleted "gone" must not appear, and 0.25 is exact in binary,
    // so it prints without extra digits.
    EXPECT_EQ(store->rawValues().dump(),
              R"({")" + std::string("Language") + R"(":"Français","Volume":0.25,"coins":-42,"empty":"",)" +
                  engine::Json(awkwardKey).dump() + R"(:"it's \"quoted\""})");
    EXPECT_TRUE(engine::log::problems().empty());
}

TEST_F(PreferenceStoreTest, DeleteAllIsCommittedAndLaterWritesSurvive) {
    {
        auto store = PreferenceStore::open(file());
        store->setInt("a", 1);
        store->setInt("b", 2);
        // Commits a and b first, so deleteAll has to remove stored rows and not just pending
        // changes.
        store->save();
        store->deleteAll();
        store->setInt("c", 3);
        store->save();
    }
    auto store = PreferenceStore::open(file());
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getInt("c"), 3);
}

TEST_F(PreferenceStoreTest, FramesCommitOnlyWhenSomethingChanged) {
    engine::RuntimeOptions options = testsupport::defaultOptions(folder_.path());
    options.services = engine::RuntimeServices::none();
    options.services.platform = true;
    engine::Runtime runtime(options);
    auto* store = runtime.engine().service<PreferenceStore>();
    store->setInt("open_count", 1);
    EXPECT_TRUE(store->hasPendingChanges());
    // No save() is called here; the commit has to come from the frame itself.
    runtime.frames(1);
    EXPECT_FALSE(store->hasPendingChanges());
    // A second connection sees the committed value while the first is still open.
    EXPECT_EQ(PreferenceStore::open(file())->getInt("open_count"), 1);
}

TEST_F(PreferenceStoreTest, WriteOfTheLastFrameSurvivesSigkill) {
    // The pipe carries the child's "committed" line, which tells this process that the frame is
    // over and the kill may follow.
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::execl(SHREDDER_STORE_WRITER, SHREDDER_STORE_WRITER, folder_.path().c_str(), "HelixLevel", "17", nullptr);
        ::_exit(127);
    }
    ::close(output[1]);
    char buffer[32] = {};
    // Blocks until the child prints or its end of the pipe closes. If the exec fails, the child
    // exits with 127 and read returns 0, which the check on got reports. That end of file arrives
    // only because the parent has closed its own write end.
    ssize_t got = ::read(output[0], buffer, sizeof buffer - 1);
    ::close(output[0]);
    ::kill(child, SIGKILL);
    // The child is reaped before the store is opened, so it no longer holds the file. The
    // assertions come after the kill and the wait, so a failing one leaves no child running.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GT(got, 0);
    ASSERT_EQ(std::string(buffer), "committed\n");
    // Confirms that the signal ended the child: a normal exit could have closed the store and
    // written the value on the way out.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = PreferenceStore::open(file());
    EXPECT_EQ(store->getInt("HelixLevel"), 17);
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(PreferenceStoreTest, CorruptFileIsMovedAsideAndAFreshStoreStarts) {
    // A SQLite file starts with a fixed header text, so a run of Z cannot pass for a database.
    const std::string garbage(4096, 'Z');
    platformtest::writeFile(file(), garbage);
    auto store = PreferenceStore::open(file());
    EXPECT_FALSE(store->inMemoryOnly());
    EXPECT_FALSE(store->hasKey("anything"));
    ASSERT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(platformtest::readFile(asideFiles()[0]), garbage);  // kept for inspection, untouched
    ASSERT_EQ(engine::log::problems().size(), 1u);
    EXPECT_NE(engine::log::problems()[0].text.find("moved aside"), std::string::npos);

    store->setString("Progress", "fresh");
    ASSERT_TRUE(store->save());
    // Closes the store first, so the value read next must come from the new file.
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file())->getString("Progress"), "fresh");
}

TEST_F(PreferenceStoreTest, DatabaseOfAnotherShapeIsMovedAside) {
    // A valid SQLite file whose "prefs" table has no value column.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the store opens the path, so what the store meets is the wrong table and not a
    // lock.
    sqlite3_close(db);

    auto store = PreferenceStore::open(file());
    EXPECT_EQ(asideFiles().size(), 1u);
    store->setInt("k", 1);
    EXPECT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(PreferenceStore::open(file())->getInt("k"), 1);
}

}  // namespace

namespace {

// A second connection that holds the store's file the way another process would.
class FileHolder {
public:
    FileHolder(const std::filesystem::path& file, const char* sql) {
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
    }
    ~FileHolder() { release(); }
    // May be called more than once: the pointer is cleared, so the destructor does nothing after
    // an explicit release. The rollback discards the holder's inserted row.
    void release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(PreferenceStoreTest, FileHeldByAnotherProcessIsNeitherMovedAsideNorOverwritten) {
    struct Case {
        const char* name;
        const char* holdSql;
        bool readable;  // the held file's values can still be read
    };
    // BEGIN IMMEDIATE shuts out other writers but still admits readers. The second case keeps
    // readers out as well; in WAL mode BEGIN EXCLUSIVE alone would not, which is why the locking
    // mode is set too.
    const Case cases[] = {
        {"write transaction", "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('other', 1);", true},
        {"exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('other', 1);",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty folder, so the table and values of the previous one are
        // gone.
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
        {
            auto seed = PreferenceStore::open(file());
            seed->setInt("coins", 143);
            ASSERT_TRUE(seed->save());
        }
        FileHolder holder(file(), c.holdSql);
        // Cleared after seeding, so the count of one below covers only the store that meets the
        // lock.
        engine::log::clearProblems();
        auto store = PreferenceStore::open(file());
        EXPECT_TRUE(asideFiles().empty());
        // A readable file yields the seeded 143; otherwise the store works in memory and returns
        // the default 0.
        EXPECT_EQ(store->getInt("coins"), c.readable ? 143 : 0);
        EXPECT_EQ(store->inMemoryOnly(), !c.readable);

        store->setInt("coins", 150);
        store->endOfFrame();  // the file is still held: nothing is written, nothing is lost
        store->endOfFrame();
        EXPECT_EQ(store->getInt("coins"), 150);
        ASSERT_EQ(engine::log::problems().size(), 1u);  // said once, not every frame
        EXPECT_NE(engine::log::problems()[0].text.find("held by another process"), std::string::npos);
        holder.release();
        store->endOfFrame();
        store.reset();
        // After the release, a store that could read the file commits its pending 150 at the next
        // end of frame. One that fell back to memory does not write there later, so the file still
        // holds 143.
        EXPECT_EQ(PreferenceStore::open(file())->getInt("coins"), c.readable ? 150 : 143);
    }
}

}  // namespace
