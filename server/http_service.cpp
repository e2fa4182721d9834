/*
 * Accepts TCP connections and runs one coroutine per admitted connection, which reads requests,
 * has the router's handlers answer them and writes the answers back. acceptLoop spawns
 * serveConnection, whose requestLoop takes a complete request through toRequest, answer and
 * finish. Quick routes run right on the I/O thread; the others go to the worker pool through
 * onWorker and come back to the connection's strand. The drain runs on the acceptor's strand and
 * reaches the connections through atomics and a locked map. bind must succeed before run, and stop
 * starts the drain that lets run return.
 */
#include "server/http_service.h"

#include "server/api_routes.h"
#include "server/connection_limits.h"
#include "server/dashboard_routes.h"
#include "server/operations_routes.h"

#include <boost/asio.hpp>
#include <boost/asio/experimental/as_tuple.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace server {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
// With this token an awaited operation yields its error code as the first tuple element instead of
// throwing, so each caller unpacks and checks it.
constexpr auto kTuple = asio::experimental::as_tuple(asio::use_awaitable);

constexpr int kListenBacklog = 1024;
// A refused or failed request's connection is closed after reading on for at most this long and
// this much, so the client sees the answer instead of a reset.
constexpr auto kLingerTime = std::chrono::seconds(1);
constexpr size_t kLingerBytes = 1 << 20;
constexpr auto kRefusalWriteTime = std::chrono::seconds(2);

// Turns fractional seconds from the configuration into whole clock ticks, cutting off the rest:
// with nanosecond ticks 0.25 becomes 250000000.
Clock::duration seconds(double value) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(value));
}

// One open connection, shared by its coroutine and the list that the drain walks.
struct Connection {
    explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}
    // Its executor is the strand the socket was accepted on, so other threads must post there
    // before touching the stream.
    beast::tcp_stream stream;
    // True while the connection waits for the head of its next request.
    std::atomic<bool> waitingForRequest{true};
};

using ParsedRequest = http::request<http::string_body>;
using Parser = http::request_parser<http::string_body>;

// What the metrics and the log need of a request, kept apart from the message the handler takes.
struct RequestLine {
    std::string method;
    std::string path;
    // Major times ten plus minor, as Beast counts it: 11 is HTTP/1.1.
    unsigned version = 11;

    // Copies the strings, so the result outlives the parser's message. It also takes a half-parsed
    // head, whose version may still be 0 and then counts as 11.
    static RequestLine of(const ParsedRequest& message) {
        std::string target(message.target());
        // "/a/b?x=1" gives "/a/b"; without a question mark find returns npos and substr keeps the
        // whole target.
        return {std::string(message.method_string()), target.substr(0, target.find('?')),
                message.version() ? message.version() : 11};
    }
};

// The client address that a proxy appended last to X-Forwarded-For, when it is an address.
std::optional<asio::ip::address> lastForwardedAddress(const std::string& header) {
    size_t comma = header.rfind(',');
    // For "a, b" the comma is at index 1 and this leaves " b", which the next two searches trim to
    // "b". Without a comma the whole header is taken.
    std::string last = header.substr(comma == std::string::npos ? 0 : comma + 1);
    size_t first = last.find_first_not_of(' ');
    size_t end = last.find_last_not_of(' ');
    // Nothing but spaces, or nothing at all: substr below would throw on npos.
    if (first == std::string::npos) return std::nullopt;
    boost::system::error_code ec;
    asio::ip::address address = asio::ip::make_address(last.substr(first, end - first + 1), ec);
    if (ec) return std::nullopt;
    return address;
}

}  // namespace

Router serviceRoutes(ServiceContext& context) {
    Router router;
    registerApiRoutes(router, context);
    registerOperationsRoutes(router, context);
    registerDashboardRoutes(router, context);
    return router;
}

// Member order matters here. The strand needs io, and the acceptor and timer need the strand, so
// they are declared and built in that order; destruction runs the other way round.
struct HttpService::Core {
    Core(ServiceContext& context, Router router)
        : context(context),
          config(context.config),
          router(std::move(router)),
          limits(config.maxConnections, config.maxConnectionsPerAddress),
          workers(effectiveThreadCount(config)),
          control(asio::make_strand(io)),
          acceptor(control),
          drainTimer(control) {
        // Entries that do not parse as a plain address, such as host names, are skipped and so
        // never match a peer.
        for (const std::string& text : config.trustedProxies) {
            boost::system::error_code ec;
            asio::ip::address address = asio::ip::make_address(text, ec);
            if (!ec) trustedProxies.push_back(address);
        }
    }

    ServiceContext& context;
    const ServerConfig& config;
    // Must not change while requests run: answer and the worker tasks hold references to its
    // routes.
    Router router;
    // Declared before the I/O context: coroutine frames that it destroys give their slots back.
    ConnectionLimits limits;
    std::vector<asio::ip::address> trustedProxies;
    // Guards connections, which coroutines on different strands change and the drain reads.
    std::mutex connectionsMutex;
    // Weak pointers, so the map keeps no connection alive. The raw pointer is only the key by
    // which a coroutine removes its own entry.
    std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;

    asio::io_context io;
    asio::thread_pool workers;
    // The acceptor and the drain run on one strand.
    asio::strand<asio::io_context::executor_type> control;
    tcp::acceptor acceptor;
    asio::steady_timer drainTimer;
    // Set once by beginDrain and read from the connections' strands, hence atomic.
    std::atomic<bool> draining{false};
    std::atomic<bool> cutAtDeadline{false};
    // Requests handed to the workers, counted until their handler has finished, so those running
    // count as well as those waiting.
    std::atomic<size_t> queued{0};

    // --- accepting ---

    asio::awaitable<void> acceptLoop() {
        asio::steady_timer pause(control);
        for (;;) {
            // Each socket gets a strand of its own, so that its coroutine, its timeouts and a
            // posted cancel never run at once even with several I/O threads.
            auto [ec, socket] = co_await acceptor.async_accept(asio::make_strand(io), kTuple);
            // Comes before the error check, because closing the acceptor ends the pending accept
            // with an error that is no failure to log or retry.
            if (!acceptor.is_open() || draining) co_return;
            if (ec) {
                // Out of file descriptors or similar: back off instead of spinning.
                context.log.warning("accept_failed", {{"error", ec.message()}});
                pause.expires_after(std::chrono::milliseconds(50));
                co_await pause.async_wait(kTuple);
                continue;
            }
            // Sends small answers without waiting to fill a packet. The result is ignored, since
            // the connection works without the option too.
            socket.set_option(tcp::no_delay(true), ec);
            boost::system::error_code peerError;
            tcp::endpoint peer = socket.remote_endpoint(peerError);
            // The client has already gone; the socket closes as it leaves scope.
            if (peerError) continue;
            std::string why;
            std::optional<ConnectionLimits::Slot> slot = limits.admit(peer.address().to_string(), why);
            // Taken before the socket is moved away below, as a moved-from socket should not be
            // asked for it.
            auto executor = socket.get_executor();
            if (!slot) {
                // Runs as its own coroutine, so a client that is slow to take the refusal does not
                // hold up accepting.
                asio::co_spawn(executor, refuse(std::move(socket), peer.address(), std::move(why)), asio::detached);
                continue;
            }
            auto connection = std::make_shared<Connection>(std::move(socket));
            // The slot moves into the coroutine's frame, so the connection counts against the caps
            // until serveConnection has ended.
            asio::co_spawn(executor, serveConnection(connection, std::move(*slot), peer.address()), asio::detached);
        }
    }

    // A clear 503 to a connection beyond the caps, then the close.
    asio::awaitable<void> refuse(tcp::socket socket, asio::ip::address peer, std::string why) {
        beast::tcp_stream stream(std::move(socket));
        HttpResponse response;
        reject(response, {RejectReason::TooManyConnections, why});
        response.setHeader("Retry-After", "1");
        // Counted here because no request was read, so this path does not go through record.
        context.metrics.recordRejection(RejectReason::TooManyConnections);
        context.log.warning("connection_refused", {{"remote", peer.to_string()}, {"detail", why}});
        // With no request to go by, the answer assumes HTTP/1.1 and announces the close. The
        // message stays in the coroutine frame, as the write needs it until it completes.
        http::response<http::string_body> message = toMessage(response, 11, false);
        // A refused connection holds no slot and is not in the map, so this deadline is what
        // bounds its life.
        stream.expires_after(kRefusalWriteTime);
        co_await http::async_write(stream, message, kTuple);
        boost::system::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    }

    // --- one connection ---

    asio::awaitable<void> serveConnection(std::shared_ptr<Connection> connection, ConnectionLimits::Slot slot,
                                          asio::ip::address peer) {
        {
            // The block ends the lock before the first co_await: the coroutine may resume on
            // another thread, and a mutex must be unlocked by the thread that locked it.
            std::lock_guard<std::mutex> lock(connectionsMutex);
            connections[connection.get()] = connection;
        }
        // Caught here so that the close and the removal from the map below still happen; otherwise
        // the drain would wait for an entry that nobody removes.
        try {
            co_await requestLoop(*connection, peer);
        } catch (const std::exception& error) {
            context.log.error("connection_failed", {{"remote", peer.to_string()}, {"error", error.what()}});
        }
        boost::system::error_code ignored;
        connection->stream.socket().close(ignored);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(connectionsMutex);
            connections.erase(connection.get());
            // Read under the same lock as the erase, so of several connections ending together
            // just the one that empties the map sees true.
            last = connections.empty();
        }
        (void)slot;
        // The timer belongs to the control strand, so the cancel is posted there. As beginDrain
        // runs on that strand too, the cancel cannot slip in before the timer is armed. Without it
        // run would sit out the whole drain time.
        if (last && draining) asio::post(control, [this] { drainTimer.cancel(); });
    }

    asio::awaitable<void> requestLoop(Connection& connection, asio::ip::address peer) {
        // Outlives the single request: a read may take in the first bytes of the next one, which
        // must be kept for the next round.
        beast::flat_buffer buffer;
        for (size_t served = 0;; ++served) {
            // The flag is set before draining is read, while beginDrain sets draining before it
            // reads the flag. So either this loop sees the drain and leaves, or the drain sees an
            // idle connection and cancels it.
            connection.waitingForRequest = true;
            if (draining) co_return;
            // A parser handles one message, so each round needs a new one, with its limits set
            // before any byte is parsed.
            Parser parser;
            parser.header_limit(static_cast<std::uint32_t>(config.maxHeaderBytes));
            parser.body_limit(config.maxBodyBytes);
            // The head and body deadlines both count from here, so idle time before a request's
            // first byte is part of them.
            Clock::time_point waitStart = Clock::now();
            connection.stream.expires_at(waitStart + seconds(config.requestHeadSeconds));
            auto [headError, headBytes] = co_await http::async_read_header(connection.stream, buffer, parser, kTuple);
            connection.waitingForRequest = false;
            if (headError) {
                co_await answerBrokenRequest(connection, parser, headError, peer, waitStart);
                co_return;
            }
            Clock::time_point headDone = Clock::now();
            // Copied now, because release and toRequest below move the message away and finish
            // still needs these values.
            RequestLine line = RequestLine::of(parser.get());
            // The byte limit on the head does not bound the number of fields. With a maximum of
            // 100, a request with 100 fields passes and one with 101 is rejected.
            auto fieldCount = static_cast<size_t>(std::distance(parser.get().begin(), parser.get().end()));
            if (fieldCount > config.maxHeaderCount) {
                HttpResponse response;
                reject(response, {RejectReason::HeadersTooLarge,
                                  "more than " + std::to_string(config.maxHeaderCount) + " header fields"});
                // The body is still unread at this point, so the connection cannot go on to
                // another request and is closed.
                co_await finish(connection, line, response, peer, headDone, false);
                co_return;
            }
            // Such a client holds its body back until told to go on. The check comes after the
            // field count, so a rejected head does not invite the body; with no body left to read
            // nothing is sent.
            if (beast::iequals(parser.get()[http::field::expect], "100-continue") && !parser.is_done()) {
                http::response<http::empty_body> proceed{http::status::continue_, parser.get().version()};
                connection.stream.expires_after(seconds(config.writeSeconds));
                auto [continueError, continueBytes] = co_await http::async_write(connection.stream, proceed, kTuple);
                if (continueError) co_return;
            }
            if (!parser.is_done()) {
                // Replaces the write deadline set above with the one for the whole request.
                connection.stream.expires_at(waitStart + seconds(config.requestSeconds));
                auto [bodyError, bodyBytes] = co_await http::async_read(connection.stream, buffer, parser, kTuple);
                if (bodyError) {
                    co_await answerBrokenRequest(connection, parser, bodyError, peer, headDone);
                    co_return;
                }
            }

            ParsedRequest message = parser.release();
            // Read before the message is moved into toRequest.
            bool keepAlive = message.keep_alive();
            HttpRequest request = toRequest(std::move(message), peer);
            // onWorker measures the queue time from this moment, so time spent reading the body
            // counts towards it.
            request.received = headDone;
            HttpResponse response = co_await answer(std::move(request));
            // Looks at draining after the handler has run, so a request under way when the drain
            // starts is answered with a close. With keepAliveRequests at 100, the hundredth
            // request has served at 99, and 100 < 100 ends the connection.
            keepAlive = keepAlive && !draining && served + 1 < config.keepAliveRequests;
            if (!co_await finish(connection, line, response, peer, headDone, keepAlive)) co_return;
        }
    }

    // The answer to a request that could not be read whole, or nothing when the client just left.
    asio::awaitable<void> answerBrokenRequest(Connection& connection, Parser& parser, boost::system::error_code error,
                                              asio::ip::address peer, Clock::time_point since) {
        // No byte of the request has arrived. A timeout is then just an idle connection running
        // out and leaves no record, whereas one in the middle of a request is recorded below.
        bool idle = !parser.got_some();
        // operation_aborted is also what a pending read gets when the drain cancels the
        // connection.
        if (error == http::error::end_of_stream || error == asio::error::operation_aborted ||
            error == asio::error::connection_reset || (idle && error == beast::error::timeout)) {
            co_return;
        }
        HttpResponse response;
        if (error == http::error::body_limit) {
            reject(response, {RejectReason::OversizedBody,
                              "body is larger than " + std::to_string(config.maxBodyBytes) + " bytes"});
        } else if (error == http::error::header_limit) {
            reject(response, {RejectReason::HeadersTooLarge,
                              "head is larger than " + std::to_string(config.maxHeaderBytes) + " bytes"});
        } else if (error == beast::error::timeout) {
            // The stream has closed the socket: counted and logged, but there is no one to answer.
            reject(response, {RejectReason::RequestTimeout, "the request did not arrive in time"});
            record(RequestLine::of(parser.get()), response, peer, since);
            co_return;
        } else {
            reject(response, {RejectReason::MalformedRequest, "not a valid HTTP/1.1 request: " + error.message()});
        }
        // The temporary RequestLine lives until this co_await completes, so finish may take it by
        // reference.
        co_await finish(connection, RequestLine::of(parser.get()), response, peer, since, false);
    }

    // Counts and logs the answer, then writes it. False when the connection is to be closed.
    asio::awaitable<bool> finish(Connection& connection, const RequestLine& line, HttpResponse& response,
                                 asio::ip::address peer, Clock::time_point since, bool keepAlive) {
        // Runs before the write, so the time recorded leaves out sending, and an answer whose
        // write fails is counted all the same.
        record(line, response, peer, since);
        http::response<http::string_body> message = toMessage(response, line.version, keepAlive);
        connection.stream.expires_after(seconds(config.writeSeconds));
        auto [writeError, written] = co_await http::async_write(connection.stream, message, kTuple);
        if (writeError) co_return false;
        // Without keep-alive the answer is followed by the lingering close, and false tells
        // requestLoop to stop.
        if (keepAlive) co_return true;
        co_await lingeringClose(connection);
        co_return false;
    }

    // Half-closes and reads what the client still sends for a moment, so the answer is not lost to
    // a reset when it has not finished sending.
    asio::awaitable<void> lingeringClose(Connection& connection) {
        boost::system::error_code ignored;
        // Ends the sending side only: the client sees the end of the answer while its own bytes
        // can still be read.
        connection.stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        // Set once for the whole loop rather than per read, so a client sending a byte at a time
        // cannot stretch it.
        connection.stream.expires_after(kLingerTime);
        std::array<char, 16 * 1024> scratch;
        size_t drained = 0;
        // Checked before each read, so the total can pass the 1048576 bytes by less than one 16
        // KiB buffer.
        while (drained < kLingerBytes) {
            auto [error, n] = co_await connection.stream.async_read_some(asio::buffer(scratch), kTuple);
            // Either the client closed its side or the time ran out; serveConnection closes the
            // socket in both cases.
            if (error) break;
            drained += n;
        }
    }

    void record(const RequestLine& line, const HttpResponse& response, const asio::ip::address& peer,
                Clock::time_point since) {
        const std::string& path = line.path;
        // Metrics go by the router's name for the path, while the log line keeps the path itself.
        std::string endpoint = router.nameOf(path);
        // In seconds for the metrics. The log shows milliseconds with two decimals: 0.0123456 s
        // times 1e5 is 1234.56, rounded to 1235, and divided by 100 gives 12.35.
        double elapsed = std::chrono::duration<double>(Clock::now() - since).count();
        context.metrics.recordRequest(endpoint, response.status, elapsed);
        // The path only: a query string may carry the admin token.
        nlohmann::ordered_json fields = {{"method", line.method},
                                         {"path", path},
                                         {"status", response.status},
                                         {"ms", std::round(elapsed * 1e5) / 100},
                                         {"remote", peer.to_string()}};
        // Rejections come first, so a rejected request gets one line, with its reason, and not a
        // second one for its status. Turning accessLog off silences just the requests below status
        // 400.
        if (response.rejection) {
            context.metrics.recordRejection(response.rejection->reason);
            fields["reason"] = reasonName(response.rejection->reason);
            fields["detail"] = response.rejection->detail;
            context.log.warning("request_rejected", std::move(fields));
        } else if (response.status >= 400) {
            context.log.warning("request_failed", std::move(fields));
        } else if (config.accessLog) {
            context.log.info("request", std::move(fields));
        }
    }

    // --- answering ---

    asio::awaitable<HttpResponse> answer(HttpRequest request) {
        HttpResponse response;
        const Router::Route* route = router.find(request.method, request.path);
        if (!route) {
            reject(response, {RejectReason::UnknownEndpoint, "no such endpoint"});
            co_return response;
        }
        // Runs on the I/O thread, ahead of the health and queue checks, so these routes still
        // answer when the database is away or the queue is full. A handler that blocks here would
        // hold up other connections.
        if (route->work == Router::Work::Quick) {
            runHandler(*route, request, response);
            co_return response;
        }
        // With the database known to be away, its work is refused at once rather than queued.
        if (DatabaseHealth::State health = context.health.state(); !health.reachable) {
            reject(response, {RejectReason::StorageFailure, "database unreachable: " + health.problem});
            response.setHeader("Retry-After", "1");
            co_return response;
        }
        // Takes a place first and looks at the old value, so two requests cannot both get the last
        // one. With a limit of 64, an old value of 63 is let in and 64 is refused, giving its
        // place back.
        if (queued.fetch_add(1) >= config.maxQueuedRequests) {
            queued.fetch_sub(1);
            reject(response, {RejectReason::Overloaded, "too many requests are waiting"});
            response.setHeader("Retry-After", "1");
            co_return response;
        }
        co_return co_await onWorker(*route, std::move(request));
    }

    void runHandler(const Router::Route& route, const HttpRequest& request, HttpResponse& response) {
        // An exception leaving here on a worker would skip the release of the queue place and the
        // step that resumes the connection.
        try {
            route.handler(request, response);
        } catch (const std::exception& error) {
            // The text goes to the log only.
            context.log.error("handler_failed", {{"path", request.path}, {"error", error.what()}});
            // Starts afresh, so nothing the handler had already filled in reaches the client.
            response = HttpResponse{};
            response.status = 500;
            response.setContent(R"({"error":"internal"})", "application/json");
        }
    }

    // Runs the route on a worker thread and resumes the connection's coroutine with the answer.
    asio::awaitable<HttpResponse> onWorker(const Router::Route& route, HttpRequest request) {
        // async_initiate calls this with the handler that resumes the waiting coroutine. The
        // posted task owns that handler and the request, and refers to the route in the router.
        auto initiate = [this, &route](auto handler, HttpRequest request) {
            asio::post(workers, [this, &route, handler = std::move(handler), request = std::move(request)]() mutable {
                HttpResponse response;
                // Checked when a worker picks the task up: a request that is already too old is
                // turned away without running its handler.
                if (Clock::now() - request.received > seconds(config.queueSeconds)) {
                    reject(response, {RejectReason::Overloaded, "the request waited too long for a worker"});
                    response.setHeader("Retry-After", "1");
                } else {
                    runHandler(route, request, response);
                }
                // Given back before the answer is sent, so a client that reads slowly does not
                // occupy a queue place.
                queued.fetch_sub(1);
                auto executor = asio::get_associated_executor(handler);
                // Goes back to the coroutine's own executor, the connection's strand, because the
                // stream must not be used from a worker thread.
                asio::dispatch(executor, [handler = std::move(handler), response = std::move(response)]() mutable {
                    std::move(handler)(std::move(response));
                });
            });
        };
        co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(HttpResponse)>(
            initiate, asio::use_awaitable, std::move(request));
    }

    // --- conversions ---

    HttpRequest toRequest(ParsedRequest message, const asio::ip::address& peer) const {
        HttpRequest request;
        request.method = std::string(message.method_string());
        std::string target(message.target());
        // "/s?a=1" has its question mark at 2, giving the path "/s" and the query "a=1".
        size_t question = target.find('?');
        request.path = target.substr(0, question);
        if (question != std::string::npos) request.query = target.substr(question + 1);
        // Repeated fields stay separate entries, in the order they came.
        for (const auto& field : message) request.headers.emplace_back(field.name_string(), field.value());
        request.body = std::move(message.body());
        request.clientAddress = peer.to_string();
        // The forwarding headers are read only when the socket's peer equals a configured proxy
        // address, since any client can send them.
        bool trusted = std::find(trustedProxies.begin(), trustedProxies.end(), peer) != trustedProxies.end();
        if (trusted) {
            if (const std::string* forwarded = request.header("X-Forwarded-For")) {
                // If the last entry is not an address, clientAddress remains that of the peer.
                if (auto client = lastForwardedAddress(*forwarded)) request.clientAddress = client->to_string();
            }
            const std::string* proto = request.header("X-Forwarded-Proto");
            // An exact, case-sensitive comparison; a missing header gives false.
            request.secure = proto && *proto == "https";
        }
        return request;
    }

    static http::response<http::string_body> toMessage(const HttpResponse& response, unsigned version,
                                                       bool keepAlive) {
        http::response<http::string_body> message{static_cast<http::status>(response.status), version};
        if (!response.contentType.empty()) message.set(http::field::content_type, response.contentType);
        // insert adds where set would replace, so several headers of one name, such as Set-Cookie,
        // are all sent.
        for (const auto& [name, value] : response.headers) message.insert(name, value);
        message.body() = response.body;
        // Writes the Connection header that fits the version: HTTP/1.1 has to announce a close,
        // HTTP/1.0 has to announce staying open.
        message.keep_alive(keepAlive);
        // Must follow the body, from whose size it sets Content-Length.
        message.prepare_payload();
        return message;
    }

    // --- stopping ---

    void beginDrain() {
        // A second stop finds the flag set and changes nothing, so the deadline is not started
        // again.
        if (draining.exchange(true)) return;
        boost::system::error_code ignored;
        // Also wakes acceptLoop, whose pending accept fails and which then ends.
        acceptor.close(ignored);
        std::vector<std::shared_ptr<Connection>> open = openConnections();
        for (const auto& connection : open) {
            // A head that has arrived only in part still counts as waiting and is cut too.
            // Connections past that point get to finish their request.
            if (connection->waitingForRequest) cancel(connection);
        }
        // No timer is armed when nothing is open, so the I/O context can run out of work at once.
        if (open.empty()) return;
        drainTimer.expires_after(seconds(config.drainSeconds));
        drainTimer.async_wait([this](boost::system::error_code error) {
            // The timer was cancelled by the last connection to end.
            if (error) return;  // every connection ended in time
            // Looks again, as connections may have ended since the drain began; only those still
            // open now count as cut.
            std::vector<std::shared_ptr<Connection>> left = openConnections();
            if (!left.empty()) {
                cutAtDeadline = true;
                context.log.warning("drain_deadline", {{"connections_cut", left.size()}});
            }
            for (const auto& connection : left) cancel(connection);
        });
    }

    // Hands out owning pointers collected under the lock, so callers can work through them
    // unlocked without a connection vanishing.
    std::vector<std::shared_ptr<Connection>> openConnections() {
        std::lock_guard<std::mutex> lock(connectionsMutex);
        std::vector<std::shared_ptr<Connection>> open;
        for (const auto& [key, weak] : connections) {
            if (auto connection = weak.lock()) open.push_back(std::move(connection));
        }
        return open;
    }

    // Posted to the connection's strand because its coroutine may be using the stream; the
    // captured pointer keeps the connection alive until then. cancel ends only operations now
    // pending, while the shutdown also makes a later write fail, as when a worker is still busy
    // with the answer.
    static void cancel(const std::shared_ptr<Connection>& connection) {
        asio::post(connection->stream.get_executor(), [connection] {
            boost::system::error_code ignored;
            connection->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
            connection->stream.cancel();
        });
    }
};

HttpService::HttpService(ServiceContext& context) : HttpService(context, serviceRoutes(context)) {}

HttpService::HttpService(ServiceContext& context, Router router)
    : core_(std::make_unique<Core>(context, std::move(router))) {}

// Stopping the I/O context first keeps finished answers from resuming their coroutines. The join
// then waits for the worker tasks, which use Core, before Core is destroyed.
HttpService::~HttpService() {
    core_->io.stop();
    core_->workers.join();
}

int HttpService::bind(const std::string& host, int port) {
    boost::system::error_code ec;
    asio::ip::address address = asio::ip::make_address(host, ec);
    // Not a literal address, so it is looked up as a name. The lookup blocks, and the first result
    // is the one used.
    if (ec) {
        tcp::resolver resolver(core_->io);
        auto results = resolver.resolve(host, std::to_string(port), ec);
        if (ec || results.empty()) return -1;
        address = results.begin()->endpoint().address();
    }
    tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = core_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind the port while old connections on it are still winding down.
    // Each step runs only if the one before succeeded, so ec keeps the first error.
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(kListenBacklog, ec);
    if (ec) {
        // Leaves the acceptor closed, which is how run notices that there is nothing to serve.
        acceptor.close(ec);
        return -1;
    }
    // Asked of the socket, because with port 0 the system chose the number.
    return acceptor.local_endpoint().port();
}

bool HttpService::run() {
    Core& core = *core_;
    if (!core.acceptor.is_open()) return false;
    asio::co_spawn(core.control, core.acceptLoop(), asio::detached);
    size_t threads = effectiveIoThreadCount(core.config);
    std::vector<std::thread> others;
    // Counts from 1 because the calling thread serves too: 4 threads means 3 started here.
    for (size_t i = 1; i < threads; ++i) others.emplace_back([&core] { core.io.run(); });
    // Returns when no work is left, that is once the accept loop, the connections and the drain
    // timer have ended.
    core.io.run();
    for (std::thread& thread : others) thread.join();
    // Read after the joins, when no handler can still set it.
    return !core.cutAtDeadline;
}

// Only posts, so the drain runs on the control strand whichever thread calls. Before run, it waits
// in the I/O context until run starts and then closes the acceptor.
void HttpService::stop() {
    asio::post(core_->control, [core = core_.get()] { core->beginDrain(); });
}

}  // namespace server
