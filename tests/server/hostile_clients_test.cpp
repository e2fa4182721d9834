// Clients that try to take the service down: deep JSON, bodies and heads past the limits, slow
// sockets, many keep-alive connections, pipelining. Each attack is refused while a well-behaved
// client, from another address, keeps getting its answers.
#include "backend/api_models.h"
#include "engine/core/record.h"
#include "foundation/velmora_aes.h"
#include "tests/server/support/engine_fixture.h"
#include "tests/server/support/raw_connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using namespace server_test;
using ShredderGame::ApiModels::Stats;

namespace {

// The hostile requests are sent as kDevice. kWellBehaved is used only by
// expectWellBehavedClientServed(), so its registration does not depend on what the hostile device
// did.
const TestDevice kDevice{"hostile-test-device-01", "Android", kAndroidKey};
const TestDevice kWellBehaved{"well-behaved-device-1", "IOS", kIosKey};

// The wire body of a statistics record: enciphered under the device key and form-encoded.
std::string statsBody(const std::string& json) { return formEncode(VelmoraAES::AesEncrypt(json, kDevice.key()).text); }

// Every line ends in CRLF, so the result can be followed directly by more header lines or by the
// blank line that ends the head.
std::string deviceHeaders(const TestDevice& device) {
    return "User-Agent: " + device.userAgent + "\r\ndeviceid: " + device.header() + "\r\n";
}

std::string validStats() {
    Stats stats;
    stats.app_version = "1.0";
    stats.level_stat = {{0, 12}};
    stats.object_stat = {{0, "toy-car", 2}};
    return engine::toJson(stats);
}

// A record with an unknown member that nests `depth` levels deep in all.
std::string nestedStats(size_t depth) {
    // The record itself is the first level, hence depth - 1 arrays: nestedStats(64) writes 63
    // opening brackets. The depth must be at least 1, because the subtraction is unsigned.
    return R"({"app_version":"1.0","extra":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// `body` as chunks of `chunkSize` bytes, with the last, empty chunk.
std::string chunked(const std::string& body, size_t chunkSize) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t at = 0; at < body.size(); at += chunkSize) {
        // The last chunk holds whatever is left; n is at least 1 here, so the size line below
        // cannot come out empty.
        size_t n = std::min(chunkSize, body.size() - at);
        std::string size;
        // Chunk sizes are written in hexadecimal. The lowest digit comes out first, so each
        // further one goes in front: 4096 gives 0, 0, 0, 1 and reads "1000".
        for (size_t v = n; v > 0; v /= 16) size.insert(size.begin(), kHex[v % 16]);
        out += size + "\r\n" + body.substr(at, n) + "\r\n";
    }
    // The chunk of size zero and the blank line after it end the body. For an empty body they are
    // all that is sent.
    return out + "0\r\n\r\n";
}

// No Content-Length is announced, so the server can find out that a body is too large only while
// reading it. Extra headers need their own CRLF.
std::string chunkedStatsHead(const std::string& extraHeaders = "") {
    return "POST /stats HTTP/1.1\r\nHost: 127.0.0.1\r\n" + deviceHeaders(kDevice) + extraHeaders +
           "Transfer-Encoding: chunked\r\n\r\n";
}

std::string errorReason(const RawResponse& response) {
    size_t at = response.body.find("\"error\":\"");
    if (at == std::string::npos) return "";
    // Skips the 9 characters of the pattern just found, to the first character of the value.
    at += 9;
    return response.body.substr(at, response.body.find('"', at) - at);
}

}  // namespace

// The limits are tightened so that deadlines pass within a test run. Most tests attack over a
// RawConnection, then call expectWellBehavedClientServed() and compare the stored submissions with
// the number that should have been accepted.
class HostileClients : public EngineTest {
protected:
    server::ServerConfig configure(server::ServerConfig config) override {
        config.requestHeadSeconds = 0.5;
        config.requestSeconds = 1;
        // Has to stay above the 64 slow sockets and the 48 keep-alive clients below, or those
        // tests would meet the connection cap instead of what they are about.
        config.maxConnectionsPerAddress = 80;
        return config;
    }

    // A client on another address registers and checks the health, each answered within a second.
    void expectWellBehavedClientServed() {
        WireClient client(server_->port());
        // The short timeouts turn a server that is merely held up into a failure, not just one
        // that is down.
        client.http().set_connection_timeout(1, 0);
        client.http().set_read_timeout(1, 0);
        httplib::Result health = client.get("/healthz");
        ASSERT_TRUE(health) << httplib::to_string(health.error());
        EXPECT_EQ(health->status, 200);
        httplib::Result registered = client.send("devices/init", kWellBehaved, R"({"device_name":"Phone"})");
        ASSERT_TRUE(registered) << httplib::to_string(registered.error());
        EXPECT_EQ(registered->status, 200);
    }

    // Sends the request (ignoring a close half-way) and reads the answer.
    std::optional<RawResponse> exchange(const std::string& bytes, const std::string& from = "127.0.0.2") {
        RawConnection connection(server_->port(), from);
        // The result is not checked: the server may refuse and close before it has read
        // everything, and the answer is still what counts.
        connection.send(bytes);
        connection.finishSending();
        return connection.readResponse();
    }
};

TEST_P(HostileClients, DeepJsonIsRefusedWithoutRecursion) {
    struct Case {
        const char* name;
        std::string request;
        int status;
        const char* reason;
    };
    // The first two cases stand on either side of the nesting limit. The third is far deeper but
    // still fits the body limit, so it is the JSON reading that must refuse it; the last one is
    // stopped by its size first.
    const Case cases[] = {
        {"64 levels", rawPost("/stats", deviceHeaders(kDevice), statsBody(nestedStats(64))), 200, ""},
        {"65 levels", rawPost("/stats", deviceHeaders(kDevice), statsBody(nestedStats(65))), 400, "nested_too_deep"},
        {"20,000 levels inside the body limit", rawPost("/stats", deviceHeaders(kDevice), statsBody(nestedStats(20000))),
         400, "nested_too_deep"},
        {"100,000 levels chunked, beyond the body limit", chunkedStatsHead() + chunked(statsBody(nestedStats(100000)), 4096),
         413, "oversized_body"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<RawResponse> response = exchange(c.request);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status) << response->body;
        // An accepted request has no error member, so its case leaves the reason empty.
        if (*c.reason) {
            EXPECT_EQ(errorReason(*response), c.reason);
        }
    }
    // Only the 64-level record was stored, its unknown member notwithstanding.
    EXPECT_EQ(server_->storage().counts().submissions, 1);
    expectWellBehavedClientServed();
}

TEST_P(HostileClients, ChunkedBodiesAreHeldToTheBodyLimit) {
    // Within the limit, a chunked body is read like any other.
    std::optional<RawResponse> accepted = exchange(chunkedStatsHead() + chunked(statsBody(validStats()), 7));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->status, 200);

    // 1 MB in chunks: refused once it passes the limit, nothing stored.
    std::optional<RawResponse> refused = exchange(chunkedStatsHead() + chunked(std::string(1 << 20, 'A'), 8192));
    ASSERT_TRUE(refused);
    // The megabyte comes as 128 chunks of 8192 bytes, each small by itself, so the limit has to
    // hold for their sum.
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(errorReason(*refused), "oversized_body");
    // The one submission is the accepted record from the first half of the test.
    EXPECT_EQ(server_->storage().counts().submissions, 1);
    expectWellBehavedClientServed();
}

TEST_P(HostileClients, OversizedHeadsAreRefused) {
    std::string hundredFields;
    // Together these fields take only 1,490 bytes, so this case is about the number of fields and
    // not about their size.
    for (int i = 0; i < 100; ++i) hundredFields += "X-Field-" + std::to_string(i) + ": x\r\n";
    std::string manyFields;
    // At 6 bytes a line this makes 600,000 bytes, too much by count and by size.
    for (int i = 0; i < 100000; ++i) manyFields += "X: y\r\n";
    const std::pair<const char*, std::string> cases[] = {
        {"100 header fields", rawPost("/stats", deviceHeaders(kDevice) + hundredFields, statsBody(validStats()))},
        {"100,000 header fields", rawPost("/stats", deviceHeaders(kDevice) + manyFields, statsBody(validStats()))},
        {"one 64 KB field", rawPost("/stats", deviceHeaders(kDevice) + "X: " + std::string(65536, 'y') + "\r\n", "")},
    };
    for (const auto& [name, request] : cases) {
        SCOPED_TRACE(name);
        std::optional<RawResponse> response = exchange(request);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 431);
        EXPECT_EQ(errorReason(*response), "headers_too_large");
    }
    // Two of the cases carry a valid record as body, so a count of zero shows that the refusal
    // came before the body was used.
    EXPECT_EQ(server_->storage().counts().submissions, 0);
    expectWellBehavedClientServed();
}

// 64 sockets that never finish their heads cost no thread: others are served meanwhile, and each
// slow one is closed at the head deadline.
TEST_P(HostileClients, SlowSocketsAreCutAtTheHeadDeadline) {
    // Keeps the sockets open until the end of the test; a connection destroyed inside the loop
    // would no longer occupy the server.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.2"));
        // The head breaks off in the middle of a field name, so the server has to go on waiting
        // for the rest.
        ASSERT_TRUE(slow.back()->send("POST /stats HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-"));
    }
    // This runs right after the sockets are opened, to meet the server while they still wait for
    // their head deadline.
    expectWellBehavedClientServed();
    for (auto& connection : slow) EXPECT_TRUE(connection->waitForClose());
}

// More keep-alive clients than worker threads: every one of them gets all its answers.
TEST_P(HostileClients, EveryKeepAliveClientIsServed) {
    constexpr int kClients = 48;
    constexpr int kRequestsEach = 10;
    // Every thread counts in an element of its own, so no lock is needed; the counts are read
    // after the joins.
    std::vector<int> answered(kClients, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            // Each client is a device of its own. Counting from 1000 keeps the ids equally long.
            TestDevice device{"keep-alive-device-" + std::to_string(1000 + i), "Android", kAndroidKey};
            WireClient client(server_->port());
            client.http().set_keep_alive(true);
            for (int r = 0; r < kRequestsEach; ++r) {
                httplib::Result result = client.send("stats", device, validStats());
                if (result && result->status == 200) ++answered[static_cast<size_t>(i)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kClients; ++i) EXPECT_EQ(answered[static_cast<size_t>(i)], kRequestsEach) << "client " << i;
    // 48 * 10 = 480, an exact match, so a submission stored twice would fail as well as a lost
    // one.
    EXPECT_EQ(server_->storage().counts().submissions, kClients * kRequestsEach);
}

TEST_P(HostileClients, PipelinedRequestsAreAnsweredInOrder) {
    // A registration is enciphered under the platform key, since the server does not know the
    // device yet, while statistics use the device key. Both answers are read with the device key
    // below.
    const std::string registration = rawPost(
        "/devices/init", deviceHeaders(kDevice),
        formEncode(VelmoraAES::AesEncrypt(R"({"device_name":"Pixel 7"})", kDevice.platformKey).text));
    const std::string stats = rawPost("/stats", deviceHeaders(kDevice), statsBody(validStats()));
    const std::string settings = "GET /settings HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    RawConnection connection(server_->port());
    // All three requests leave in one send before any answer is read, so the server holds the
    // later ones while it works on the first.
    ASSERT_TRUE(connection.send(registration + stats + settings));
    std::optional<RawResponse> first = connection.readResponse();
    std::optional<RawResponse> second = connection.readResponse();
    std::optional<RawResponse> third = connection.readResponse();
    ASSERT_TRUE(first && second && third);
    // The three answers differ in form, a status, a game id and plain "{}", so a swapped order
    // would show.
    EXPECT_EQ(VelmoraAES::RemoveControlCharacters(VelmoraAES::AesDecrypt(first->body, kDevice.key()).text),
              R"({"status":200})");
    EXPECT_NE(VelmoraAES::AesDecrypt(second->body, kDevice.key()).text.find("\"game_id\":\""), std::string::npos);
    EXPECT_EQ(third->body, "{}");

    // A request that asks for the close is the last one answered; what follows it is not run.
    const std::string closing = rawPost("/stats", deviceHeaders(kDevice) + "Connection: close\r\n", statsBody(validStats()));
    RawConnection again(server_->port());
    ASSERT_TRUE(again.send(stats + closing + stats));
    // The first answer belongs to the plain request; the one read next is for the request that
    // asked for the close.
    ASSERT_TRUE(again.readResponse());
    std::optional<RawResponse> last = again.readResponse();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, 200);
    EXPECT_TRUE(again.waitForClose());
    // One submission from the first connection and two from this one. A fourth would mean that the
    // request after the close was run.
    EXPECT_EQ(server_->storage().counts().submissions, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileClients, ::testing::Values("sqlite"), engineName);

class ConnectionCaps : public EngineTest {
    server::ServerConfig configure(server::ServerConfig config) override {
        config.maxConnectionsPerAddress = 4;
        return config;
    }
};

TEST_P(ConnectionCaps, OneAddressCannotTakeEveryConnection) {
    // The four connections must stay open while the fifth tries, as the cap counts those open at
    // the same time.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.3"));
        // An answer shows the connection was admitted before the next one comes.
        ASSERT_TRUE(held.back()->send("GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n"));
        ASSERT_TRUE(held.back()->readResponse());
    }
    RawConnection refused(server_->port(), "127.0.0.3");
    // Nothing was sent on this connection: the refusal comes on connecting, without waiting for a
    // request.
    std::optional<RawResponse> answer = refused.readResponse();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 503);
    EXPECT_EQ(errorReason(*answer), "too_many_connections");
    EXPECT_TRUE(refused.waitForClose());

    WireClient other(server_->port());
    EXPECT_EQ(other.get("/healthz")->status, 200);
    // Exactly one: neither the four held connections nor the client from another address may count
    // as refused.
    EXPECT_EQ(server_->metrics().rejections(server::RejectReason::TooManyConnections), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConnectionCaps, ::testing::Values("sqlite"), engineName);
