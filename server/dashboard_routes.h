#pragma once
// "dashboard" under the base path, behind the admin token.

#include "server/router.h"
#include "server/service_context.h"

namespace server {

void registerDashboardRoutes(Router& router, ServiceContext& context);

}  // namespace server
