/*
 * Serves the remote settings under the base path, and the health and metrics endpoints at fixed
 * paths that ignore it. Settings and health depend on the storage and turn a StorageError into a
 * log entry and a rejection.
 */
#include "server/operations_routes.h"

#include "server/request_outcome.h"
#include "server/route_paths.h"

#include <httplib.h>

namespace server {

std::string settingsJson(Storage& storage) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : storage.settings()) {
        // Parsing without exceptions marks bad text as discarded, and such a value is sent as a
        // string. A stored 5 becomes the number 5, while hello, which is not JSON, becomes
        // "hello".
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(value, nullptr, false);
        object[key] = parsed.is_discarded() ? nlohmann::ordered_json(value) : parsed;
    }
    return object.dump();
}

void registerOperationsRoutes(httplib::Server& http, ServiceContext& context) {
    http.Get(routePattern(context.config.basePath, "settings"),
             [&context](const httplib::Request&, httplib::Response& response) {
                 try {
                     // Keeps caches from answering with old settings after an edit.
                     response.set_header("Cache-Control", "no-store");
                     response.set_content(settingsJson(context.storage), "application/json");
                 } catch (const StorageError& error) {
                     context.log.error("storage_failed", {{"endpoint", "settings"}, {"error", error.what()}});
                     reject(response, {RejectReason::StorageFailure, "settings could not be read"});
                 }
             });

    // Asks the database as well, so a running process with a failed database does not report ok.
    http.Get("/healthz", [&context](const httplib::Request&, httplib::Response& response) {
        try {
            context.storage.ping();
            response.set_content(R"({"status":"ok"})", "application/json");
        } catch (const StorageError& error) {
            context.log.error("storage_failed", {{"endpoint", "healthz"}, {"error", error.what()}});
            reject(response, {RejectReason::StorageFailure, "database unreachable"});
        }
    });

    // Reads only memory, so the metrics stay available while the storage is down.
    http.Get("/metrics", [&context](const httplib::Request&, httplib::Response& response) {
        response.set_content(context.metrics.prometheusText(), "text/plain; version=0.0.4");
    });
}

}  // namespace server
