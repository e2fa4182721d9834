#pragma once
// Remote settings ("settings" under the base path), "/healthz" and "/metrics".

#include "server/service_context.h"

namespace httplib {
class Server;
}

namespace server {

void registerOperationsRoutes(httplib::Server& http, ServiceContext& context);

// The remote settings as one JSON object of key to value.
std::string settingsJson(Storage& storage);

}  // namespace server
