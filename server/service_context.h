#pragma once
// What the route handlers share: settings, storage, metrics, log and the clock.

#include "server/metrics.h"
#include "server/request_decoder.h"
#include "server/server_config.h"
#include "server/server_log.h"
#include "server/storage.h"

#include <cstdint>
#include <functional>

namespace server {

struct ServiceContext {
    ServiceContext(const ServerConfig& config, Storage& storage, Metrics& metrics, ServerLog& log,
                   std::function<int64_t()> clock)
        : config(config),
          storage(storage),
          metrics(metrics),
          log(log),
          clock(std::move(clock)),
          decoder(config.androidKey, config.iosKey) {}

    const ServerConfig& config;
    Storage& storage;
    Metrics& metrics;
    ServerLog& log;
    std::function<int64_t()> clock;  // Unix seconds
    RequestDecoder decoder;
};

}  // namespace server
