// Statistics submissions under load: N concurrent clients on loopback posting "stats" for a fixed
// time (SHREDDER_BENCH_SECONDS, default 20), side by side in one run: the same HTTP core serving
// one route that answers a constant (the ceiling), the service on SQLite, on PostgreSQL directly,
// and on PostgreSQL through the local submission log. Counters: accepted requests per second,
// p50/p99 latency in ms, and rows_ok = 1 when the stored submissions, level rows and object rows
// are exactly those of the accepted requests.
#include "backend/api_models.h"
#include "bench/server/load_generator.h"
#include "engine/core/record.h"
#include "foundation/velmora_aes.h"
#include "tests/server/support/postgres_cluster.h"
#include "tests/server/support/running_server.h"
#include "tests/server/support/temp_folder.h"
#include "tests/server/support/wire_client.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace server_test;
using server_bench::LoadRequest;
using server_bench::LoadResult;
using ShredderGame::ApiModels::Stats;

namespace {

constexpr int kLevelsPerRequest = 3;
constexpr int kObjectsPerRequest = 5;

std::chrono::duration<double> benchDuration() {
    const char* text = std::getenv("SHREDDER_BENCH_SECONDS");
    double seconds = text ? std::atof(text) : 20.0;
    return std::chrono::duration<double>(seconds > 0 ? seconds : 20.0);
}

TestDevice deviceFor(int client) {
    return {"bench-device-" + std::to_string(100000 + client), client % 2 ? "IOS" : "Android",
            client % 2 ? kIosKey : kAndroidKey};
}

// What a player's client sends when leaving a level.
LoadRequest statsRequest(int client) {
    TestDevice device = deviceFor(client);
    Stats stats;
    stats.app_version = "1.0";
    for (int i = 0; i < kLevelsPerRequest; ++i) stats.level_stat.push_back({i, 45 + i});
    for (int i = 0; i < kObjectsPerRequest; ++i) stats.object_stat.push_back({i % 3, "object-" + std::to_string(i), i + 1});
    LoadRequest request;
    request.path = "/stats";
    request.headers = {{"User-Agent", device.userAgent}, {"deviceid", device.header()}};
    request.body = formEncode(VelmoraAES::AesEncrypt(engine::toJson(stats), device.key()).text);
    std::string key = device.key();
    request.accepted = [key](const httplib::Result& result) {
        if (!result || result->status != 200) return false;
        CipherResult answer = VelmoraAES::AesDecrypt(result->body, key);
        return answer.ok() && answer.text.find("\"game_id\":\"") != std::string::npos;
    };
    return request;
}

void report(benchmark::State& state, const LoadResult& load, bool rowsOk) {
    state.counters["req_per_s"] = load.requestsPerSecond();
    state.counters["p50_ms"] = load.p50Ms;
    state.counters["p99_ms"] = load.p99Ms;
    state.counters["accepted"] = static_cast<double>(load.accepted);
    state.counters["failed"] = static_cast<double>(load.sent - load.accepted);
    state.counters["rows_ok"] = rowsOk ? 1 : 0;
    for (const auto& [cause, count] : load.failures) {
        std::fprintf(stderr, "%lld failed: %s\n", static_cast<long long>(count), cause.c_str());
    }
}

void loadService(benchmark::State& state, const std::string& databaseUrl, const std::string& submissionLog = "") {
    int clients = static_cast<int>(state.range(0));
    server::ServerConfig config = testConfig();
    config.submissionLog = submissionLog;
    // The service's default worker threads and database connections (one per core, at least 8).
    // Through the log a worker mostly waits for the shared fdatasync, and a flush can only take
    // as many submissions as there are workers waiting: one per client.
    config.threads = submissionLog.empty() ? 0 : static_cast<size_t>(clients);
    config.databaseConnections = submissionLog.empty() ? 0 : 8;
    config.accessLog = false;
    RunningServer service(databaseUrl, config);
    for (auto _ : state) {
        LoadResult load = server_bench::runLoad(service.port(), clients, benchDuration(), statsRequest);
        // Through the log: the count waits for the loader to move everything.
        auto drainStart = std::chrono::steady_clock::now();
        while (service.loggedStats() && service.loggedStats()->pending() > 0) std::this_thread::yield();
        if (service.loggedStats()) {
            state.counters["drain_s"] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - drainStart).count();
        }
        server::StoredCounts counts = service.storage().counts();
        bool rowsOk = counts.submissions == load.accepted && counts.levelRows == load.accepted * kLevelsPerRequest &&
                      counts.objectRows == load.accepted * kObjectsPerRequest;
        report(state, load, rowsOk);
    }
    // Failures are explained by the service's own log.
    int shown = 0;
    for (const std::string& line : service.logLines()) {
        if (line.find("\"level\":\"info\"") == std::string::npos && shown++ < 5) std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void BM_StatsOnSqlite(benchmark::State& state) {
    TempFolder folder;
    loadService(state, "sqlite:" + folder.file("bench.db"));
}

// durable: PostgreSQL's defaults, every commit flushed before the answer. Not durable: the
// cluster runs with synchronous_commit=off, so a database crash may lose the last fraction of a
// second of answered submissions (never part of one).
void postgres(benchmark::State& state, bool durable, bool throughLog) {
    std::string why;
    std::unique_ptr<PostgresCluster> cluster = PostgresCluster::launch(durable, why);
    if (!cluster) {
        state.SkipWithError(why.c_str());
        return;
    }
    TempFolder folder;
    loadService(state, cluster->createDatabase(), throughLog ? folder.file("submission-log") : "");
}

void BM_StatsOnPostgres(benchmark::State& state) { postgres(state, true, false); }
void BM_StatsOnPostgresAsyncCommit(benchmark::State& state) { postgres(state, false, false); }
// Answered once on the local log's disk (grouped fdatasync), loaded into a durable PostgreSQL in
// batches by the loader; rows_ok counts after the loader has caught up.
void BM_StatsOnPostgresThroughLog(benchmark::State& state) { postgres(state, true, true); }

// The ceiling: the same HTTP core, threads and clients, answering a constant.
void BM_BareCeiling(benchmark::State& state) {
    int clients = static_cast<int>(state.range(0));
    server::ServerConfig config = testConfig();
    config.threads = 0;
    config.accessLog = false;
    TempFolder folder;
    RunningServer service("sqlite:" + folder.file("unused.db"), config, [](server::ServiceContext&) {
        server::Router router;
        router.add("POST", "/stats", "stats", server::Router::Work::Blocking,
                   [](const server::HttpRequest&, server::HttpResponse& response) {
                       response.setContent("K1n5tAnTanSwEr0000000000000000000000000000000000000000000000000==",
                                           "text/plain");
                   });
        return router;
    });
    for (auto _ : state) {
        LoadResult load = server_bench::runLoad(service.port(), clients, benchDuration(), [](int client) {
            LoadRequest request = statsRequest(client);
            request.accepted = [](const httplib::Result& result) { return result && result->status == 200; };
            return request;
        });
        report(state, load, true);
    }
}

}  // namespace

BENCHMARK(BM_BareCeiling)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StatsOnSqlite)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StatsOnPostgres)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StatsOnPostgresThroughLog)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_StatsOnPostgresAsyncCommit)->Arg(8)->Arg(32)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
