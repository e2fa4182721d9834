/*
 * Answers the three operations endpoints. A settings request reads the database through
 * settingsJson on a worker thread, and a storage error becomes a rejection. The other two handlers
 * are marked Quick, so they must not wait for the database. All of them keep a reference to the
 * context, which therefore has to outlive the router.
 */
#include "server/operations_routes.h"

#include "engine/core/json_input.h"
#include "server/route_paths.h"

namespace server {

std::string settingsJson(Storage& storage) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : storage.settings()) {
        nlohmann::ordered_json parsed = engine::parseJsonInput(value);
        // Stored text that parses as JSON is sent as that value, other text as a string: 5 gives
        // the number 5, while hello gives "hello".
        object[key] = parsed.is_discarded() ? nlohmann::ordered_json(value) : std::move(parsed);
    }
    // Bytes that are not valid UTF-8 are replaced. The default handler would throw a type_error,
    // which the route's catch for StorageError would miss.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void registerOperationsRoutes(Router& router, ServiceContext& context) {
    router.add("GET", routePath(context.config.basePath, "settings"), "settings", Router::Work::Blocking,
               [&context](const HttpRequest&, HttpResponse& response) {
                   try {
                       response.setHeader("Cache-Control", "no-store");
                       response.setContent(settingsJson(context.storage), "application/json");
                   } catch (const StorageError& error) {
                       context.log.error("storage_failed", {{"endpoint", "settings"}, {"error", error.what()}});
                       reject(response, {RejectReason::StorageFailure, "settings could not be read"});
                   }
               });

    // Answered on the I/O thread from what the background check last saw, so it stays quick
    // while the database hangs.
    router.add("GET", "/healthz", "healthz", Router::Work::Quick,
               [&context](const HttpRequest&, HttpResponse& response) {
                   DatabaseHealth::State state = context.health.state();
                   if (state.reachable) {
                       response.setContent(R"({"status":"ok"})", "application/json");
                   } else {
                       reject(response, {RejectReason::StorageFailure, "database unreachable: " + state.problem});
                   }
               });

    router.add("GET", "/metrics", "metrics", Router::Work::Quick, [&context](const HttpRequest&, HttpResponse& response) {
        std::string text = context.metrics.prometheusText();
        // Only a server with a submission log reports this gauge, so its absence does not mean
        // zero.
        if (context.loggedStats) {
            text += "# HELP shredder_log_pending_entries Submissions on this server's disk not yet in the database.\n"
                    "# TYPE shredder_log_pending_entries gauge\nshredder_log_pending_entries " +
                    std::to_string(context.loggedStats->pending()) + "\n";
        }
        response.setContent(std::move(text), "text/plain; version=0.0.4");
    });
}

}  // namespace server
