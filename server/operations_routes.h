#pragma once
// Remote settings ("settings" under the base path), "/healthz" and "/metrics".

#include "server/router.h"
#include "server/service_context.h"

namespace server {

void registerOperationsRoutes(Router& router, ServiceContext& context);

// The remote settings as one JSON object of key to value.
std::string settingsJson(Storage& storage);

}  // namespace server
