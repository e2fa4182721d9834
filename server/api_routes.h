#pragma once
// The game's endpoints: "devices/init", "feed/submit" and "stats" under the base path.

#include "server/router.h"
#include "server/service_context.h"

namespace server {

void registerApiRoutes(Router& router, ServiceContext& context);

}  // namespace server
