// shredder-server processes on a private PostgreSQL cluster, killed with SIGKILL under load:
// behind nginx with the repository's configuration, where a second server carries on, and with
// the local submission log, which the restarted server loads. Either way every acknowledged
// submission is stored once.
#include "backend/api_models.h"
#include "engine/core/record.h"
#include "server/postgres_connection.h"
#include "tests/server/support/loopback_port.h"
#include "tests/server/support/postgres_cluster.h"
#include "tests/server/support/running_server.h"
#include "tests/server/support/subprocess.h"
#include "tests/server/support/temp_folder.h"
#include "tests/server/support/wire_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

using namespace server_test;
using ShredderGame::ApiModels::Stats;

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr int kClients = 8;
// Both numbers count acknowledged submissions, not sent ones. The first makes sure the server is
// killed under load, the second that work goes on afterwards.
constexpr int64_t kAcknowledgedBeforeKill = 150;
constexpr int64_t kAcknowledgedAfterKill = 150;

// Replaces the one occurrence of `from`; false when it is not there.
bool replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    // The false result lets startNginx() report that the configuration's text has changed, where
    // nginx would otherwise run with the wrong ports.
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// Clients that submit statistics until stopped, each submission marked by a time_spent of its
// own; the acknowledged markers are kept.
class LoadClients {
public:
    explicit LoadClients(int port) {
        // The threads start in the constructor's body, when all members are initialised, so
        // submit() can use them at once.
        for (int c = 0; c < kClients; ++c) threads_.emplace_back([this, port, c] { submit(port, c); });
    }
    // Destroying a std::thread that is still joinable ends the program, so the clients are stopped
    // here too when a failed assertion leaves the test early.
    ~LoadClients() { stop(); }

    // Waits until `count` submissions are acknowledged; false after 30 s.
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The count is a total since the start, not since the call: to wait for 150 more after the
        // first 150, a caller asks for 300.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return markers_.size() >= count; });
    }
    void stop() {
        // The flag comes first, so that each thread leaves its loop after the request in hand. A
        // second call is harmless, because joined threads are skipped.
        stopping_ = true;
        for (std::thread& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }
    // Returns a copy, as the clients may still be adding markers. The set is final only after
    // stop().
    std::set<int> markers() {
        std::lock_guard<std::mutex> lock(mutex_);
        return markers_;
    }

private:
    void submit(int port, int c) {
        TestDevice device{"load-device-" + std::to_string(1000 + c), c % 2 ? "IOS" : "Android",
                          c % 2 ? kIosKey : kAndroidKey};
        WireClient client(port);
        client.http().set_keep_alive(true);
        // The number goes up whether or not the request was answered, so no marker is sent again
        // by this loop. A submission whose answer was lost may be stored or not, and is not
        // counted as acknowledged.
        for (int n = 0; !stopping_; ++n) {
            // Client 2's sixth submission is 2 * 1000000 + 5 = 2000005. Markers stay unique as
            // long as a client sends fewer than a million.
            int marker = c * 1000000 + n;
            Stats stats;
            stats.app_version = "1.0";
            stats.level_stat = {{1, marker}};
            httplib::Result result = client.send("stats", device, engine::toJson(stats));
            std::optional<std::string> answer = WireClient::answerText(result, device);
            // Status 200 alone is not enough: the answer must also decipher to one with a game id
            // before the marker counts as acknowledged.
            if (result && result->status == 200 && answer && answer->find("\"game_id\":\"") != std::string::npos) {
                std::lock_guard<std::mutex> lock(mutex_);
                markers_.insert(marker);
                changed_.notify_all();
            }
        }
    }

    std::atomic<bool> stopping_{false};
    // Guards markers_, which all client threads write and the test thread reads.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> markers_;
    std::vector<std::thread> threads_;
};

}  // namespace

// Each test gets a cluster and database of its own, so the rows that expectStoredOnce() reads come
// only from that test's clients. The server processes belong to the tests, which start, kill and
// restart them.
class ServerProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        cluster_ = PostgresCluster::launch(false, why);
        if (!cluster_) {
            // Without PostgreSQL on the machine the test is skipped; if it is there but does not
            // start, that is a failure.
            if (!PostgresCluster::binaryFolder()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        databaseUrl_ = cluster_->createDatabase();
        nlohmann::json config = {{"android_key", kAndroidKey},
                                 {"ios_key", kIosKey},
                                 {"trusted_proxies", {"127.0.0.1"}},
                                 {"access_log", false}};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a server reads it.
        std::ofstream(folder_.file("server.json")) << config.dump();
        // The second file differs only in having the local submission log switched on.
        config["submission_log"] = folder_.file("submission-log");
        std::ofstream(folder_.file("server-with-log.json")) << config.dump();
    }

    // Every acknowledged submission stored once, and none stored twice.
    void expectStoredOnce(const std::set<int>& acknowledged) {
        std::map<int, int64_t> stored;
        // Each submission has a single level row whose time_spent is its marker, so the count per
        // value tells how often the submission was stored.
        for (const server::SqlRow& row : server::openPostgresConnection(databaseUrl_)->query(
                 "SELECT time_spent, COUNT(*) FROM level_rows GROUP BY time_spent")) {
            stored[std::stoi(*row[0])] = std::stoll(*row[1]);
        }
        size_t missing = 0;
        for (int marker : acknowledged) {
            auto it = stored.find(marker);
            // A marker stored twice is counted here as well as one that is absent.
            if (it == stored.end() || it->second != 1) ++missing;
        }
        EXPECT_EQ(missing, 0u) << "of " << acknowledged.size() << " acknowledged submissions";
        // This goes over all stored markers, including those without an acknowledgement: they may
        // be there once, but not twice.
        for (const auto& [marker, count] : stored) EXPECT_LE(count, 1) << "submission " << marker << " stored twice";
    }

    std::unique_ptr<BackgroundProcess> startServer(int port, const std::string& name,
                                                   const std::string& config = "server.json") {
        auto process = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{SHREDDER_SERVER_BINARY, "--listen", "127.0.0.1:" + std::to_string(port), "--db",
                                     databaseUrl_, "--config", folder_.file(config)},
            folder_.file(name + ".log"));
        // Waits until the server reports that it listens, so clients are not turned away at the
        // start. ASSERT cannot be used in a function that returns a value, so the tests check
        // HasFailure() after starting their processes.
        EXPECT_TRUE(process->waitForOutput("\"event\":\"listening\"")) << process->output();
        return process;
    }

    // nginx with the repository's configuration, its addresses moved to the test's ports.
    std::unique_ptr<BackgroundProcess> startNginx(int port, int first, int second) {
        // Starting from the repository's own file means that its retry and upstream settings are
        // what the test exercises; only the addresses change.
        std::string site = readTextFile(std::string(SHREDDER_SOURCE_DIR) + "/server/deploy/nginx-shredder.conf");
        EXPECT_TRUE(replaceOnce(site, "127.0.0.1:8801", "127.0.0.1:" + std::to_string(first)));
        EXPECT_TRUE(replaceOnce(site, "127.0.0.1:8802", "127.0.0.1:" + std::to_string(second)));
        EXPECT_TRUE(replaceOnce(site, "listen 80;", "listen 127.0.0.1:" + std::to_string(port) + ";"));
        std::ofstream(folder_.file("shredder.conf")) << site;
        std::string temp = folder_.file("nginx-temp");
        std::filesystem::create_directories(temp);
        // With "daemon off" nginx stays the process that was started here, and the notice level is
        // needed for the "start worker process" line awaited below. As root, the workers would
        // otherwise switch to an unprivileged user, who may have no access to the temporary
        // folder.
        std::ofstream(folder_.file("nginx.conf"))
            << (geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nworker_processes 2;\nerror_log stderr notice;\n"
            << "pid " << folder_.file("nginx.pid") << ";\nevents { worker_connections 1024; }\nhttp {\n"
            << "  access_log off;\n  client_body_temp_path " << temp << "/body;\n  proxy_temp_path " << temp
            << "/proxy;\n  fastcgi_temp_path " << temp << "/fastcgi;\n  uwsgi_temp_path " << temp
            << "/uwsgi;\n  scgi_temp_path " << temp << "/scgi;\n  include " << folder_.file("shredder.conf")
            << ";\n}\n";
        auto process = std::make_unique<BackgroundProcess>(
            std::vector<std::string>{kNginx, "-p", folder_.path(), "-c", folder_.file("nginx.conf")},
            folder_.file("nginx.log"));
        EXPECT_TRUE(process->waitForOutput("start worker process")) << process->output();
        return process;
    }

    TempFolder folder_;
    std::unique_ptr<PostgresCluster> cluster_;
    // Both servers behind nginx share this database, and expectStoredOnce() reads it directly, not
    // through a server.
    std::string databaseUrl_;
};

TEST_F(ServerProcesses, BehindNginxEveryAcknowledgedSubmissionIsStoredOnceWhenAServerDies) {
    if (!std::filesystem::exists(kNginx)) GTEST_SKIP() << "nginx is not installed";
    int firstPort = freeLoopbackPort();
    int secondPort = freeLoopbackPort();
    int nginxPort = freeLoopbackPort();
    std::unique_ptr<BackgroundProcess> first = startServer(firstPort, "first");
    std::unique_ptr<BackgroundProcess> second = startServer(secondPort, "second");
    std::unique_ptr<BackgroundProcess> nginx = startNginx(nginxPort, firstPort, secondPort);
    ASSERT_FALSE(HasFailure());

    // The clients know only nginx's port, so it is up to nginx to pass their requests to the
    // surviving server.
    LoadClients load(nginxPort);
    bool loaded = load.waitFor(kAcknowledgedBeforeKill);
    // SIGKILL cannot be caught, so the server gets no chance to finish or answer the requests it
    // is working on.
    first->signal(SIGKILL);
    first->wait();
    // The total asked for is 300, counted from the start. If the first wait failed, the second one
    // is skipped.
    bool carriedOn = loaded && load.waitFor(kAcknowledgedBeforeKill + kAcknowledgedAfterKill);
    // The clients are stopped before the assertions, so the markers no longer change when they are
    // compared with the database.
    load.stop();
    ASSERT_TRUE(loaded) << nginx->output();
    ASSERT_TRUE(carriedOn) << second->output() << nginx->output();
    expectStoredOnce(load.markers());
}

// Answered once on the server's disk: a SIGKILL loses nothing, and the next start loads what the
// loader had not moved yet, each entry once.
TEST_F(ServerProcesses, WithTheLocalLogEveryAcknowledgedSubmissionSurvivesKill9) {
    int port = freeLoopbackPort();
    std::unique_ptr<BackgroundProcess> server = startServer(port, "logged", "server-with-log.json");
    ASSERT_FALSE(HasFailure());
    LoadClients load(port);
    // No server takes over in this test, so all 300 acknowledgements are collected before the
    // kill.
    bool loaded = load.waitFor(kAcknowledgedBeforeKill + kAcknowledgedAfterKill);
    server->signal(SIGKILL);
    server->wait();
    load.stop();
    ASSERT_TRUE(loaded) << server->output();

    // The same configuration points to the same log folder and database, which is how the new
    // process finds the entries left behind.
    std::unique_ptr<BackgroundProcess> restarted = startServer(port, "restarted", "server-with-log.json");
    // Entries still waiting in the log are not in the database yet, so counting before this event
    // could report them as missing.
    ASSERT_TRUE(restarted->waitForOutput("\"event\":\"log_caught_up\"")) << restarted->output();
    expectStoredOnce(load.markers());
}
