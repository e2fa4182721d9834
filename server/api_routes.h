#pragma once
// The game's endpoints: "devices/init", "feed/submit" and "stats" under the base path.

#include "server/service_context.h"

namespace httplib {
class Server;
}

namespace server {

void registerApiRoutes(httplib::Server& http, ServiceContext& context);

}  // namespace server
