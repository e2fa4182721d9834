#pragma once
// "dashboard" under the base path, behind the admin token.

#include "server/service_context.h"

namespace httplib {
class Server;
}

namespace server {

void registerDashboardRoutes(httplib::Server& http, ServiceContext& context);

}  // namespace server
