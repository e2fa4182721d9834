// The shredder-server executable as scripts/run.sh starts it, with a game configuration file (test
// keys, never installed), the settings command beside it and a clean stop on SIGTERM.
#include "foundation/velmora_aes.h"
#include "server/server_config.h"
#include "tests/server/support/loopback_port.h"
#include "tests/server/support/raw_connection.h"
#include "tests/server/support/subprocess.h"
#include "tests/server/support/temp_folder.h"
#include "tests/server/support/wire_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <fstream>

using namespace server_test;

namespace {

// Reads the file in the source tree, not the test's copy, so the result is the same after a test
// has rewritten its own configuration.
nlohmann::json gameConfig() {
    return nlohmann::json::parse(readTextFile(std::string(SHREDDER_SOURCE_DIR) + "/tests/server/game-config.json"));
}

}  // namespace

// Gives each test its own folder holding the configuration, an SQLite database and the server's
// log. Tests call startServer themselves, because some must change the configuration first or
// expect the start to fail. The server and the settings command meet only in the database.
class ServerExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        // The server gets a copy, so tests can overwrite it without touching the source tree.
        std::filesystem::copy_file(std::string(SHREDDER_SOURCE_DIR) + "/tests/server/game-config.json", config_);
    }

    // Starts the executable as scripts/run.sh does and waits until it answers.
    bool startServer() {
        port_ = freeLoopbackPort();
        server_ = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{SHREDDER_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(port_), "--db",
                                     database_, "--config", config_},
            log_);
        client_ = std::make_unique<WireClient>(port_);
        // The log line is the sign that the port accepts connections; requests sent earlier could
        // be refused. On failure the server's output is reported here, and the false result lets
        // the caller's ASSERT_TRUE end the test.
        bool listening = server_->waitForOutput("\"event\":\"listening\"");
        if (!listening) ADD_FAILURE() << server_->output();
        return listening;
    }

    // The game's configuration with the service's own members added.
    void extendConfig(const nlohmann::json& members) {
        // update replaces members of the same name and keeps the rest, so the platform keys stay
        // in place. Call this before startServer, which passes the file to the new process.
        nlohmann::json config = gameConfig();
        config.update(members);
        std::ofstream(config_, std::ios::trunc) << config.dump();
    }

    // Runs the settings command as a separate process on the server's database and waits for it.
    // For example, {"list"} becomes the binary followed by "settings list --db sqlite:...".
    ProcessResult settings(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {SHREDDER_SERVER_BINARY, "settings"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        command.push_back("--db");
        command.push_back(database_);
        return runProcess(command);
    }

    // Declared first because the initializers below build their paths from it. Members are
    // destroyed in reverse order, so the client and the server process go before the folder they
    // use.
    TempFolder folder_;
    std::string config_ = folder_.file("config.json");
    std::string database_ = "sqlite:" + folder_.file("server.db");
    std::string log_ = folder_.file("server.log");
    int port_ = 0;
    std::unique_ptr<BackgroundProcess> server_;
    std::unique_ptr<WireClient> client_;
};

TEST_F(ServerExecutable, ServesTheGameConfigurationAndStopsCleanly) {
    ASSERT_TRUE(startServer());

    // The platform keys of the game's configuration register a device.
    nlohmann::json game = gameConfig();
    // The key must match the platform named beside it: the Android key here, the IOS key in the
    // next test.
    TestDevice device{"executable-device-01", "Android", game["android_key"].get<std::string>()};
    httplib::Result registered = client_->send("devices/init", device, R"({"device_name":"Pixel 7"})");
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->status, 200);

    // The remote version lock that the game reads, edited while the service runs.
    std::string lockKey = game["store"].get<std::string>() + "_version_is_locked_1.0";
    ProcessResult set = settings({"set", lockKey, "true"});
    EXPECT_EQ(set.exitCode, 0) << set.output;
    // The change was made by another process, so this shows that the running server picks it up
    // without a restart. The argument "true" comes back as a JSON boolean, not as a string.
    EXPECT_EQ(client_->get("/settings")->body, "{\"" + lockKey + "\":true}");
    ProcessResult list = settings({"list"});
    EXPECT_NE(list.output.find(lockKey + " = true"), std::string::npos) << list.output;
    EXPECT_EQ(settings({"unset", lockKey}).exitCode, 0);
    EXPECT_EQ(client_->get("/settings")->body, "{}");
    // The key is already gone, and removing it again must be reported as a failure.
    EXPECT_NE(settings({"unset", lockKey}).exitCode, 0);

    server_->signal(SIGTERM);
    EXPECT_EQ(server_->wait(), 0);
    // Read after wait has returned, so the lines written during shutdown are included.
    std::string lines = readTextFile(log_);
    EXPECT_NE(lines.find("\"event\":\"shutdown_requested\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("\"event\":\"stopped\",\"clean\":true"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(game["android_key"].get<std::string>()), std::string::npos);
    EXPECT_EQ(lines.find(game["ios_key"].get<std::string>()), std::string::npos);
}

// A request whose body is still arriving when SIGTERM comes is answered before the exit.
TEST_F(ServerExecutable, FinishesARequestInFlightOnSigterm) {
    ASSERT_TRUE(startServer());

    nlohmann::json game = gameConfig();
    TestDevice device{"in-flight-device-01", "IOS", game["ios_key"].get<std::string>()};
    // The body is encrypted and encoded before the head is built, because Content-Length needs its
    // final size.
    std::string body = formEncode(VelmoraAES::AesEncrypt(R"({"device_name":"iPhone"})", device.platformKey).text);
    std::string head = "POST /devices/init HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: IOS\r\ndeviceid: " +
                       device.header() + "\r\nContent-Type: application/json\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nExpect: 100-continue\r\nConnection: close\r\n\r\n";

    // A plain socket lets the test send the head and the body separately, with the signal in
    // between.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
    // "100 Continue" means a worker holds the request and waits for its body.
    char buffer[4096];
    ssize_t n = read(fd, buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_NE(std::string(buffer, static_cast<size_t>(n)).find("100 Continue"), std::string::npos);

    server_->signal(SIGTERM);
    // The body is held back until the log confirms the shutdown. Sent earlier, the request could
    // finish before the signal was handled and the test would prove nothing.
    ASSERT_TRUE(server_->waitForOutput("shutdown_requested"));

    ASSERT_EQ(write(fd, body.data(), body.size()), static_cast<ssize_t>(body.size()));
    std::string answer;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<size_t>(n));
    close(fd);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_EQ(server_->wait(), 0);
}

// Connections still sending their heads are closed at once; one whose body is still coming is cut
// at the drain deadline; the process exits either way.
TEST_F(ServerExecutable, SigtermDoesNotWaitForSlowClients) {
    // Both request limits are far longer than the half second of draining, so a connection that
    // closes quickly was closed by the shutdown and not by its own timeout.
    extendConfig({{"request_head_seconds", 60}, {"request_seconds", 60}, {"drain_seconds", 0.5}});
    ASSERT_TRUE(startServer());
    std::vector<std::unique_ptr<RawConnection>> slowHeads;
    for (int i = 0; i < 14; ++i) {
        slowHeads.push_back(std::make_unique<RawConnection>(port_, "127.0.0.2"));
        // The text stops inside a header line, so the server never sees the blank line that ends a
        // head.
        ASSERT_TRUE(slowHeads.back()->send("POST /stats HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: And"));
    }
    RawConnection slowBody(port_, "127.0.0.3");
    ASSERT_TRUE(slowBody.send("POST /stats HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 100\r\n\r\n"));
    // The interim 100 response proves that the head was read and the body is awaited. Ten of the
    // 100 announced bytes follow, which leaves the request unfinished when the signal arrives.
    std::optional<RawResponse> proceed = slowBody.readResponse();
    ASSERT_TRUE(proceed);
    EXPECT_EQ(proceed->status, 100);
    ASSERT_TRUE(slowBody.send("0123456789"));

    server_->signal(SIGTERM);
    for (auto& connection : slowHeads) EXPECT_TRUE(connection->waitForClose());
    EXPECT_TRUE(slowBody.waitForClose());
    EXPECT_EQ(server_->wait(), 0);
    std::string lines = readTextFile(log_);
    // One cut connection is the slow body; the 14 unfinished heads must not be counted as cut by
    // the deadline.
    EXPECT_NE(lines.find("\"event\":\"drain_deadline\",\"connections_cut\":1"), std::string::npos) << lines;
}

TEST_F(ServerExecutable, RefusesToStartWithoutUsableKeys) {
    // The second key is well formed, so the refusal can come only from the first.
    std::ofstream(config_, std::ios::trunc) << R"({"android_key":"short","ios_key":"0123456789abcdef"})";
    // runProcess returns the exit code of a finished process, so the server has to give up by
    // itself here.
    ProcessResult result = runProcess({SHREDDER_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(freeLoopbackPort()),
                                       "--db", database_, "--config", config_});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("android_key"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("short"), std::string::npos) << "the key itself is not shown";
}
