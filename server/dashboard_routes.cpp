/*
 * Registers the one GET handler that decides who may see the dashboard and then renders it. A
 * request is checked in a fixed order: dashboard enabled, token in the query, then cookie or
 * bearer header, and only after that is storage read. A correct query token does not yield the
 * page but a session cookie and a redirect, so the client comes back through the cookie check.
 */
#include "server/dashboard_routes.h"

#include "server/admin_access.h"
#include "server/dashboard_page.h"
#include "server/random_ids.h"
#include "server/request_outcome.h"
#include "server/route_paths.h"

#include <httplib.h>

#include <memory>

namespace server {

namespace {

constexpr size_t kTopObjectsPerLevel = 5;
constexpr size_t kLatestFeedback = 20;

// The pointer leads into the request's own header map, so it must not outlive the request. Null
// means the header is absent, which differs from present but empty.
const std::string* headerOf(const httplib::Request& request, const char* name) {
    auto it = request.headers.find(name);
    return it == request.headers.end() ? nullptr : &it->second;
}

void setPrivatePageHeaders(httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("X-Frame-Options", "DENY");
}

}  // namespace

void registerDashboardRoutes(httplib::Server& http, ServiceContext& context) {
    // Shared because the handler is stored in the server and outlives this function; copies of it
    // use the same AdminAccess.
    auto access = std::make_shared<AdminAccess>(context.config.adminToken);
    const std::string path = routePath(context.config.basePath, "dashboard");

    http.Get(routePattern(context.config.basePath, "dashboard"), [&context, access, path](
                                                                      const httplib::Request& request,
                                                                      httplib::Response& response) {
        if (!access->enabled()) {
            return reject(response, {RejectReason::UnknownEndpoint, "dashboard is off: no admin_token configured"});
        }
        // Set before the token checks so that refusals and the redirect with its cookie carry
        // these headers too.
        setPrivatePageHeaders(response);
        int64_t now = context.clock();

        if (request.has_param("token")) {
            // A wrong token ends the request here, even when a valid cookie came with it.
            if (!access->tokenMatches(request.get_param_value("token"))) {
                return reject(response, {RejectReason::Unauthorized, "wrong admin token"});
            }
            // Trade the token for a session cookie and drop it from the address.
            response.set_header("Set-Cookie", std::string(AdminAccess::kCookieName) + "=" +
                                                  access->issueSession(now) + "; Path=" + path +
                                                  "; Max-Age=" + std::to_string(AdminAccess::kSessionSeconds) +
                                                  "; HttpOnly; SameSite=Strict");
            // 303 makes the client follow with a GET of the bare path, which has no token
            // parameter and so reaches the cookie check below.
            response.set_redirect(path, 303);
            return;
        }
        std::optional<std::string> cookie = AdminAccess::cookieFrom(headerOf(request, "Cookie"));
        bool allowed = access->bearerMatches(headerOf(request, "Authorization")) ||
                       (cookie && access->sessionValid(*cookie, now));
        if (!allowed) {
            return reject(response, {RejectReason::Unauthorized, "admin token or session required"});
        }

        DashboardSummary summary;
        // Only StorageError is handled here; anything else thrown goes to the exception handler
        // that HttpService installs.
        try {
            summary = context.storage.dashboard(kTopObjectsPerLevel, kLatestFeedback);
        } catch (const StorageError& error) {
            context.log.error("storage_failed", {{"endpoint", "dashboard"}, {"error", error.what()}});
            return reject(response, {RejectReason::StorageFailure, "dashboard data could not be read"});
        }
        // Fresh for each response, 16 bytes as 32 hex digits. The header and the page must get the
        // same value, or the browser refuses the inline script and style.
        std::string nonce = randomHex(16);
        response.set_header("Content-Security-Policy",
                            "default-src 'none'; script-src 'nonce-" + nonce + "'; style-src 'nonce-" + nonce +
                                "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        response.set_content(dashboardPage(summary, now, nonce), "text/html; charset=utf-8");
    });
}

}  // namespace server
