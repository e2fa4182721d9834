#include "server/dashboard_routes.h"

#include "server/admin_access.h"
#include "server/dashboard_page.h"
#include "server/login_throttle.h"
#include "server/random_ids.h"
#include "server/route_paths.h"

#include <memory>

namespace server {

namespace {

constexpr size_t kTopObjectsPerLevel = 5;
constexpr size_t kLatestFeedback = 20;

void setPrivatePageHeaders(HttpResponse& response) {
    response.setHeader("Cache-Control", "no-store");
    response.setHeader("Referrer-Policy", "no-referrer");
    response.setHeader("X-Content-Type-Options", "nosniff");
    response.setHeader("X-Frame-Options", "DENY");
}

}  // namespace

void registerDashboardRoutes(Router& router, ServiceContext& context) {
    auto access = std::make_shared<AdminAccess>(context.config.adminToken);
    auto throttle = std::make_shared<LoginThrottle>();
    const std::string path = routePath(context.config.basePath, "dashboard");

    router.add("GET", path, "dashboard", Router::Work::Blocking, [&context, access, throttle, path](
                                                                     const HttpRequest& request, HttpResponse& response) {
        if (!access->enabled()) {
            return reject(response, {RejectReason::UnknownEndpoint, "dashboard is off: no admin_token configured"});
        }
        setPrivatePageHeaders(response);
        int64_t now = context.clock();

        std::optional<std::string> token = request.queryParameter("token");
        const std::string* authorization = request.header("Authorization");
        if (token || authorization) {
            if (int64_t wait = throttle->lockedFor(request.clientAddress, now); wait > 0) {
                response.setHeader("Retry-After", std::to_string(wait));
                return reject(response, {RejectReason::TooManyAttempts,
                                         "too many wrong admin tokens from this address; try again in " +
                                             std::to_string(wait) + " s"});
            }
            bool matches = token ? access->tokenMatches(*token) : access->bearerMatches(authorization);
            if (!matches) {
                throttle->recordFailure(request.clientAddress, now);
                return reject(response, {RejectReason::Unauthorized, "wrong admin token"});
            }
            throttle->recordSuccess(request.clientAddress);
        }
        if (token) {
            // Trade the token for a session cookie and drop it from the address. Over TLS the
            // browser is told never to send the cookie in the clear.
            response.setHeader("Set-Cookie", std::string(AdminAccess::kCookieName) + "=" + access->issueSession(now) +
                                                 "; Path=" + path +
                                                 "; Max-Age=" + std::to_string(AdminAccess::kSessionSeconds) +
                                                 "; HttpOnly; SameSite=Strict" + (request.secure ? "; Secure" : ""));
            response.redirect(path, 303);
            return;
        }
        std::optional<std::string> cookie = AdminAccess::cookieFrom(request.header("Cookie"));
        bool allowed = authorization || (cookie && access->sessionValid(*cookie, now));
        if (!allowed) {
            return reject(response, {RejectReason::Unauthorized, "admin token or session required"});
        }

        DashboardSummary summary;
        try {
            summary = context.storage.dashboard(kTopObjectsPerLevel, kLatestFeedback);
        } catch (const StorageError& error) {
            context.log.error("storage_failed", {{"endpoint", "dashboard"}, {"error", error.what()}});
            return reject(response, {RejectReason::StorageFailure, "dashboard data could not be read"});
        }
        std::string nonce = randomHex(16);
        response.setHeader("Content-Security-Policy",
                            "default-src 'none'; script-src 'nonce-" + nonce + "'; style-src 'nonce-" + nonce +
                                "'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        response.setContent(dashboardPage(summary, now, nonce), "text/html; charset=utf-8");
    });
}

}  // namespace server
