#pragma once
// What the route handlers share: settings, storage and its health, metrics, log and the clock.

#include "server/database_health.h"
#include "server/logged_stats.h"
#include "server/metrics.h"
#include "server/request_decoder.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/storage.h"

#include <cstdint>
#include <functional>

namespace server {

struct ServiceContext {
    ServiceContext(const ServerConfig& config, Storage& storage, DatabaseHealth& health, Metrics& metrics,
                   ServerLog& log, std::function<int64_t()> clock)
        : config(config),
          storage(storage),
          health(health),
          metrics(metrics),
          log(log),
          clock(std::move(clock)),
          decoder(config.androidKey, config.iosKey) {}

    const ServerConfig& config;
    Storage& storage;
    DatabaseHealth& health;
    Metrics& metrics;
    ServerLog& log;
    std::function<int64_t()> clock;  // Unix seconds
    RequestDecoder decoder;
    // Set when statistics go through the local submission log.
    LoggedStats* loggedStats = nullptr;
};

}  // namespace server
