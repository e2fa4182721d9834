#pragma once
// One database connection, as the storage sees it: statements with $1..$n parameters, results
// as text. SQLite and PostgreSQL each implement it.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement (prepared once per connection and kept); throws StorageError.
    virtual SqlRows query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    // Runs statements without parameters, separated by ";"; throws StorageError.
    virtual void executeScript(const std::string& script) = 0;
    // False once the connection is broken and should be replaced.
    virtual bool healthy() const = 0;
};

// What differs between the two engines above the connection.
struct Migration {
    int version;
    std::string description;
    std::string script;
};

struct SqlDialect {
    std::string engineName;
    std::string beginWrite;          // starts a write transaction
    std::string migrationLock;       // run first inside the migration transaction; may be empty
    std::vector<Migration> migrations;
    // One statement that stores a whole statistics submission and returns its game id; empty
    // when the engine stores submissions statement by statement inside a transaction, where
    // concurrent ones are stored together (StatsBatcher) to share one commit.
    std::string storeStatsStatement;
    // One statement that stores a batch of logged submissions given as a JSON array, skipping
    // those stored before; empty when they are stored one by one inside a transaction.
    std::string loadLoggedStatement;
};

}  // namespace server
