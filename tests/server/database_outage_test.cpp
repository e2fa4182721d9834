// A database that stops answering: the service answers 503 at once instead of hanging, /healthz
// and /metrics keep answering, and service comes back by itself when the database does.
#include "backend/api_models.h"
#include "engine/core/record.h"
#include "tests/server/support/postgres_cluster.h"
#include "tests/server/support/running_server.h"
#include "tests/server/support/wire_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace server_test;

namespace {

const TestDevice kDevice{"outage-test-device-01", "Android", kAndroidKey};

std::string statsJson() {
    ShredderGame::ApiModels::Stats stats;
    stats.app_version = "1.0";
    stats.level_stat = {{1, 20}};
    return engine::toJson(stats);
}

// Asks /healthz until it answers `status` (each answer within a second); false after 10 s.
bool healthBecomes(WireClient& client, int status) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        httplib::Result health = client.get("/healthz");
        if (!health) return false;
        if (health->status == status) return true;
    }
    return false;
}

}  // namespace

TEST(DatabaseOutage, AStalledDatabaseGivesFast503sAndServiceResumes) {
    std::string why;
    std::unique_ptr<PostgresCluster> cluster = PostgresCluster::launch(false, why);
    if (!cluster) {
        if (!PostgresCluster::binaryFolder()) GTEST_SKIP() << why;
        FAIL() << why;
    }
    server::ServerConfig config = testConfig();
    config.databaseTimeoutSeconds = 0.5;
    config.accessLog = false;
    RunningServer server(cluster->createDatabase(), config);
    WireClient client(server.port());
    client.http().set_read_timeout(1, 0);
    ASSERT_EQ(client.send("stats", kDevice, statsJson())->status, 200);

    cluster->pause();
    // Submissions from more clients than there are database connections: each gets its 503.
    std::vector<int> statuses(12, 0);
    std::vector<std::thread> clients;
    for (size_t i = 0; i < statuses.size(); ++i) {
        clients.emplace_back([&, i] {
            WireClient own(server.port());
            own.http().set_read_timeout(2, 0);
            httplib::Result result = own.send("stats", kDevice, statsJson());
            statuses[i] = result ? result->status : -1;
        });
    }
    for (std::thread& thread : clients) thread.join();
    for (int status : statuses) EXPECT_EQ(status, 503);
    EXPECT_TRUE(healthBecomes(client, 503));
    httplib::Result metrics = client.get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    EXPECT_NE(metrics->body.find("shredder_rejections_total{reason=\"storage_failure\"}"), std::string::npos);

    cluster->resume();
    EXPECT_TRUE(healthBecomes(client, 200));
    httplib::Result again = client.send("stats", kDevice, statsJson());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // A statement that reached the database before it stopped may still commit after it goes on,
    // though its request was answered 503: at least the two answered 200 are there.
    EXPECT_GE(server.storage().counts().submissions, 2);
}
