#pragma once
// A running service on a fresh database of the engine named by the test parameter ("sqlite" or
// "postgresql"). PostgreSQL tests skip only when its server binaries are not installed.

#include "tests/server/support/postgres_cluster.h"
#include "tests/server/support/running_server.h"
#include "tests/server/support/temp_folder.h"
#include "tests/server/support/wire_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace server_test {

class EngineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            databaseUrl_ = "sqlite:" + folder_.file("server.db");
        } else {
            std::string why;
            PostgresCluster* cluster = PostgresCluster::shared(why);
            if (!cluster) {
                if (!PostgresCluster::binaryFolder()) GTEST_SKIP() << why;
                FAIL() << why;
            }
            databaseUrl_ = cluster->createDatabase();
        }
        server_ = std::make_unique<RunningServer>(databaseUrl_, configure(testConfig()));
        client_ = std::make_unique<WireClient>(server_->port(), server_->config().basePath);
    }

    // Tests may change the configuration before the service starts.
    virtual server::ServerConfig configure(server::ServerConfig config) { return config; }

    TempFolder folder_;
    std::string databaseUrl_;
    std::unique_ptr<RunningServer> server_;
    std::unique_ptr<WireClient> client_;
};

inline std::string engineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace server_test
