/*
 * Implements SqlConnection on one SQLite handle. query compiles a statement on first use, caches
 * it by its SQL text, binds the parameters and returns the rows as text; executeScript runs plain
 * scripts without the cache. The handle is opened without SQLite's own mutex, so one thread at a
 * time may use a connection.
 */
#include "server/sqlite_connection.h"

#include <sqlite3.h>

#include <unordered_map>

namespace server {

namespace {

class SqliteConnection final : public SqlConnection {
public:
    SqliteConnection(const std::string& path, std::chrono::milliseconds timeout) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            // A failed open can still hand back a handle, which holds the message and has to be
            // closed; it is null when memory ran out.
            std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw StorageError("cannot open SQLite database " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, static_cast<int>(timeout.count()));
        executeScript("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has unfinalized
        // ones.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = prepared(sql);
        // A cached statement still carries its last run. Reset has to come before binding, and
        // clearing leaves a parameter that params does not cover as NULL instead of an old value.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) bind(statement, i + 1, params[i]);
        SqlRows rows;
        int columns = sqlite3_column_count(statement);
        for (;;) {
            int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                std::string message = sqlite3_errmsg(db_);
                sqlite3_reset(statement);
                throw StorageError("SQLite: " + message);
            }
            SqlRow row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // The text is fetched before its length, so that sqlite3_column_bytes counts the
                // converted text. NULL gives a null pointer and becomes nullopt, while an empty
                // string stays a string.
                const unsigned char* text = sqlite3_column_text(statement, c);
                if (text) row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                       static_cast<size_t>(sqlite3_column_bytes(statement, c))));
                else row.emplace_back(std::nullopt);
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    void executeScript(const std::string& script) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StorageError("SQLite: " + message);
        }
    }

    // A failed statement does not change this: the constructor throws when the open fails, so a
    // finished object reports true.
    bool healthy() const override { return db_ != nullptr; }

private:
    sqlite3_stmt* prepared(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) {
            throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        }
        // Kept until the destructor, so values belong in parameters; SQL text with values written
        // into it would add an entry per value.
        statements_.emplace(sql, statement);
        return statement;
    }

    // Parameters are written $1..$n in the SQL text; SQLite sees them as named parameters.
    void bind(sqlite3_stmt* statement, size_t number, const SqlValue& value) {
        std::string name = "$" + std::to_string(number);
        // Looking the index up by name lets a statement use a parameter twice, as kUpsertDevice
        // does with $4. Index 0 means that the SQL text does not name this parameter.
        int index = sqlite3_bind_parameter_index(statement, name.c_str());
        if (index == 0) throw StorageError("SQLite: statement has no parameter " + name);
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(value)) {
            rc = sqlite3_bind_null(statement, index);
        } else if (const int64_t* number64 = std::get_if<int64_t>(&value)) {
            rc = sqlite3_bind_int64(statement, index, *number64);
        } else {
            const std::string& text = std::get<std::string>(value);
            rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) throw StorageError(std::string("SQLite: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqliteConnection(const std::string& path, std::chrono::milliseconds timeout) {
    return std::make_unique<SqliteConnection>(path, timeout);
}

}  // namespace server
