/*
 * Runs SQL over one libpq connection, with a time limit on its socket waits. The constructor
 * drives a non-blocking connect; after that, query and executeScript pass a send call to run,
 * which flushes it, waits on the socket and collects the results. Statements with parameters are
 * prepared first, under a name kept in statements_. Giving up on a late answer closes the
 * connection, after which healthy is false and later calls throw, so the owner has to open a new
 * one.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>
#include <poll.h>

#include <memory>
#include <unordered_map>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq messages can span several lines and end in a newline; only the first line goes into an
// error text.
std::string firstLine(const char* message) {
    std::string text = message ? message : "";
    size_t end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

// Waits until the socket is readable (or writable) or the deadline passes.
bool waitForSocket(int socket, bool forWriting, Clock::time_point deadline) {
    // The deadline is shared by all waits of one operation: with 5000 ms allowed and 3000 already
    // used, this wait gets 2000. Less than one millisecond rounds down to 0 and counts as passed.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{socket, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    int ready = poll(&waiting, 1, static_cast<int>(left));
    return ready > 0;
}

class PostgresConnection final : public SqlConnection {
public:
    PostgresConnection(const std::string& url, std::chrono::milliseconds timeout) : timeout_(timeout) {
        // The server cancels a statement at the same time limit, so a slow one leaves the
        // connection usable; the client-side wait below covers a server that does not answer.
        std::string options = "-c statement_timeout=" + std::to_string(timeout.count());
        // The last argument of PQconnectStartParams is 1, so libpq reads the URL given as dbname
        // as a whole connection string. Since options comes after it, it replaces any options set
        // in the URL.
        const char* keywords[] = {"dbname", "options", nullptr};
        const char* values[] = {url.c_str(), options.c_str(), nullptr};
        connection_ = PQconnectStartParams(keywords, values, 1);
        if (!connection_ || PQstatus(connection_) == CONNECTION_BAD) fail("cannot connect to PostgreSQL: ");
        Clock::time_point deadline = Clock::now() + timeout_;
        // libpq asks callers to start as if the last poll had returned PGRES_POLLING_WRITING. The
        // socket is fetched anew on each turn because it can change during the connect.
        for (PostgresPollingStatusType state = PGRES_POLLING_WRITING; state != PGRES_POLLING_OK;) {
            if (state == PGRES_POLLING_FAILED) fail("cannot connect to PostgreSQL: ");
            if (!waitForSocket(PQsocket(connection_), state == PGRES_POLLING_WRITING, deadline)) {
                PQfinish(connection_);
                connection_ = nullptr;
                throw StorageError("cannot connect to PostgreSQL: no answer within " +
                                   std::to_string(timeout_.count()) + " ms");
            }
            state = PQconnectPoll(connection_);
        }
        // From here on a send may leave data unsent, which run then flushes under its deadline.
        if (PQsetnonblocking(connection_, 1) != 0) fail("cannot connect to PostgreSQL: ");
        executeScript("SET client_min_messages = warning");
    }

    ~PostgresConnection() override { PQfinish(connection_); }

    SqlRows query(const std::string& sql, const std::vector<SqlValue>& params) override {
        // Without parameters the text goes out as it is and may hold several statements; a
        // prepared statement can hold only one.
        if (params.empty()) return run([&] { return PQsendQuery(connection_, sql.c_str()); });
        const std::string& name = prepared(sql, params.size());
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            // The pointer stays null, which libpq sends as SQL NULL.
            if (std::holds_alternative<std::nullptr_t>(params[i])) continue;
            if (const int64_t* number = std::get_if<int64_t>(&params[i])) texts[i] = std::to_string(*number);
            else texts[i] = std::get<std::string>(params[i]);
            // texts already has its full size, so these pointers stay valid until the send.
            values[i] = texts[i].c_str();
        }
        return run([&] {
            return PQsendQueryPrepared(connection_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                       nullptr, nullptr, 0);
        });
    }

    void executeScript(const std::string& script) override {
        run([&] { return PQsendQuery(connection_, script.c_str()); });
    }

    bool healthy() const override { return connection_ && PQstatus(connection_) == CONNECTION_OK; }

private:
    // The message belongs to the connection, so it is copied before PQfinish. The constructor
    // calls this, and a throw there skips the destructor, so the connection has to be released
    // here.
    [[noreturn]] void fail(const std::string& prefix) {
        std::string message = connection_ ? firstLine(PQerrorMessage(connection_)) : "out of memory";
        PQfinish(connection_);
        connection_ = nullptr;
        throw StorageError(prefix + message);
    }

    const std::string& prepared(const std::string& sql, size_t parameterCount) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        // Names count up: s0, s1, s2. The entry is added only after the server has accepted the
        // statement, so a failed prepare is tried again on the next call.
        std::string name = "s" + std::to_string(statements_.size());
        run([&] {
            return PQsendPrepare(connection_, name.c_str(), sql.c_str(), static_cast<int>(parameterCount), nullptr);
        });
        return statements_.emplace(sql, name).first->second;
    }

    // Sends with `send`, then waits for every result until the time limit; the last result's rows.
    template <class Send>
    SqlRows run(Send send) {
        if (!healthy()) throw StorageError("PostgreSQL: the connection is broken");
        if (!send()) throw StorageError("PostgreSQL: " + firstLine(PQerrorMessage(connection_)));
        Clock::time_point deadline = Clock::now() + timeout_;
        for (int flushed; (flushed = PQflush(connection_)) != 0;) {
            if (flushed < 0 || !waitForSocket(PQsocket(connection_), true, deadline)) abandon();
        }
        SqlRows rows;
        std::string error;
        // libpq takes no new command until PQgetResult has returned null. An SQL error is
        // therefore kept, the first one only, and thrown after the loop, which leaves the
        // connection ready for the next call.
        for (;;) {
            while (PQisBusy(connection_)) {
                if (!waitForSocket(PQsocket(connection_), false, deadline)) abandon();
                if (!PQconsumeInput(connection_)) {
                    throw StorageError("PostgreSQL: " + firstLine(PQerrorMessage(connection_)));
                }
            }
            Result result(PQgetResult(connection_));
            if (!result) break;
            ExecStatusType status = PQresultStatus(result.get());
            if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
                rows = rowsOf(result.get());
            } else if (error.empty()) {
                error = firstLine(PQresultErrorMessage(result.get()));
            }
        }
        if (!error.empty()) throw StorageError("PostgreSQL: " + error);
        return rows;
    }

    // The server did not answer in time: the connection is given up, its state unknown.
    [[noreturn]] void abandon() {
        PQfinish(connection_);
        connection_ = nullptr;
        throw StorageError("PostgreSQL did not answer within " + std::to_string(timeout_.count()) + " ms");
    }

    static SqlRows rowsOf(const PGresult* result) {
        SqlRows rows;
        int count = PQntuples(result);
        int columns = PQnfields(result);
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue returns an empty string for NULL as well, so only PQgetisnull tells
                // the two apart.
                if (PQgetisnull(result, r, c)) row.emplace_back(std::nullopt);
                else row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    std::chrono::milliseconds timeout_;
    PGconn* connection_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgresConnection(const std::string& url, std::chrono::milliseconds timeout) {
    return std::make_unique<PostgresConnection>(url, timeout);
}

}  // namespace server
