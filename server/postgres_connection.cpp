/*
 * Wraps one libpq connection as a SqlConnection. A query with parameters is prepared on first use
 * and then run by its statement name; one without goes straight to PQexec. Each result passes
 * through check(), which turns a failure into a StorageError, before rowsOf() copies it into plain
 * rows. Statement names belong to the session, so the cache lives and dies with the connection.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <memory>
#include <unordered_map>

namespace server {

namespace {

// Ties PQclear to scope, so a result is also freed when check() throws.
struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq messages end in a newline and may run over several lines; one line is kept for logs. Null
// gives an empty text.
std::string firstLine(const char* message) {
    std::string text = message ? message : "";
    size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) {
        connection_ = PQconnectdb(url.c_str());
        if (!connection_ || PQstatus(connection_) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before PQfinish frees it. The
            // cleanup is done by hand because a constructor that throws gets no destructor call.
            std::string message = connection_ ? firstLine(PQerrorMessage(connection_)) : "out of memory";
            PQfinish(connection_);
            connection_ = nullptr;
            throw StorageError("cannot connect to PostgreSQL: " + message);
        }
        // Stops the server from sending notices, which libpq prints to stderr by default.
        executeScript("SET client_min_messages = warning");
    }

    ~PostgresConnection() override { PQfinish(connection_); }

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override {
        if (params.empty()) return rowsOf(Result(PQexec(connection_, sql.c_str())));
        const std::string& name = prepared(sql, params.size());
        // Owns the text that the pointers in values refer to. It has its full size from the start,
        // because growing it could move the strings and leave those pointers dangling.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            // The pointer stays null, which libpq sends as SQL NULL; an empty string is sent as an
            // empty text.
            if (std::holds_alternative<std::nullptr_t>(params[i])) continue;
            if (const int64_t* number = std::get_if<int64_t>(&params[i])) texts[i] = std::to_string(*number);
            else texts[i] = std::get<std::string>(params[i]);
            values[i] = texts[i].c_str();
        }
        // The null lengths and formats mean that parameters are C strings in text form, so 42
        // travels as "42". The final 0 asks for results as text.
        return rowsOf(Result(PQexecPrepared(connection_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                            nullptr, nullptr, 0)));
    }

    // PQexec accepts several statements separated by semicolons, which the prepared path does not.
    // Rows are dropped, but an error still throws.
    void executeScript(const std::string& script) override { rowsOf(Result(PQexec(connection_, script.c_str()))); }

    // Reads the state libpq remembers without asking the server, so a lost connection shows only
    // after a call has failed on it.
    bool healthy() const override { return connection_ && PQstatus(connection_) == CONNECTION_OK; }

private:
    // Names are s0, s1 and so on, unique because entries are never removed. A failed prepare
    // throws before anything is stored, so the next call tries again. The returned reference
    // survives later insertions, as unordered_map does not move its elements.
    const std::string& prepared(const std::string& sql, size_t parameterCount) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        std::string name = "s" + std::to_string(statements_.size());
        Result result(PQprepare(connection_, name.c_str(), sql.c_str(), static_cast<int>(parameterCount), nullptr));
        check(result.get());
        return statements_.emplace(sql, name).first->second;
    }

    void check(const PGresult* result) {
        // libpq returns no result when memory runs out or the command could not be sent; the text
        // then comes from the connection.
        ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string message = result ? firstLine(PQresultErrorMessage(result)) : firstLine(PQerrorMessage(connection_));
        throw StorageError("PostgreSQL: " + message);
    }

    SqlRows rowsOf(Result result) {
        check(result.get());
        SqlRows rows;
        int count = PQntuples(result.get());
        int columns = PQnfields(result.get());
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too, so only this test keeps the two
                // apart.
                if (PQgetisnull(result.get(), r, c)) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                  static_cast<size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace server
