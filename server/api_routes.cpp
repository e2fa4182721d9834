#include "server/api_routes.h"

#include "backend/api_models.h"
#include "server/random_ids.h"
#include "server/http_message.h"
#include "server/route_paths.h"
#include "server/utc_time.h"

#include <charconv>
#include <variant>

namespace server {

namespace {

using namespace ShredderGame::ApiModels;

// Sent inside the encrypted JSON, apart from the HTTP status of the response.
constexpr int kAnswerStatusOk = 200;
constexpr int kHighestRating = 5;

// The answer to a registration or a feedback.
struct Acknowledgement {
    int status = kAnswerStatusOk;
    static constexpr auto fields() { return std::make_tuple(engine::field("status", &Acknowledgement::status)); }
};

// A handler's result: the answer's JSON text, or why the request is refused.
using Outcome = std::variant<std::string, Rejection>;

// Decodes the header and the body, runs `handle` and answers under the device key.
template <class Body, class Handle>
void serve(ServiceContext& context, const HttpRequest& request, HttpResponse& response,
           const char* endpoint, bool bodyUnderPlatformKey, const char* bodyName, Handle handle) {
    DeviceIdentity identity;
    if (auto rejection = context.decoder.identify(request.header("User-Agent"), request.header("deviceid"),
                                                  identity)) {
        return reject(response, *rejection);
    }
    Body body;
    const std::string& key = bodyUnderPlatformKey ? identity.platformKey : identity.deviceKey;
    if (auto rejection = context.decoder.readBody(request.body, key, bodyName, body)) {
        return reject(response, *rejection);
    }
    Outcome outcome;
    try {
        outcome = handle(identity, body);
    } catch (const StorageError& error) {
        context.log.error("storage_failed", {{"endpoint", endpoint}, {"error", error.what()}});
        return reject(response, {RejectReason::StorageFailure, "the records could not be stored"});
    }
    if (auto* rejection = std::get_if<Rejection>(&outcome)) return reject(response, *rejection);
    response.setContent(VelmoraAES::AesEncrypt(std::get<std::string>(outcome), identity.deviceKey).text,
                        "text/plain");
}

// Accepts whole numbers from 0 to 5. from_chars stops at the first character it cannot use, so for
// "4.5" it reads 4 and the end check refuses the text; "7" parses but fails the range.
std::optional<int> parseRating(const std::string& text) {
    int value = -1;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 0 || value > kHighestRating) return std::nullopt;
    return value;
}

// One bad entry refuses the whole submission, and the first one found decides the message. Level
// -1 is allowed, and the dashboard page labels it "Tutorial". Empty lists pass.
std::optional<Rejection> checkStats(const Stats& stats) {
    for (const Stats::LevelStat& level : stats.level_stat) {
        if (level.level < -1) return Rejection{RejectReason::InvalidValue, "level_stat: level below -1"};
        if (level.time_spent < 0) return Rejection{RejectReason::InvalidValue, "level_stat: negative time_spent"};
    }
    for (const Stats::ObjectStat& object : stats.object_stat) {
        if (object.level < -1) return Rejection{RejectReason::InvalidValue, "object_stat: level below -1"};
        if (object.count < 1) return Rejection{RejectReason::InvalidValue, "object_stat: count below 1"};
        if (object.object_code.empty()) return Rejection{RejectReason::InvalidValue, "object_stat: empty object_code"};
    }
    return std::nullopt;
}

}  // namespace

void registerApiRoutes(Router& router, ServiceContext& context) {
    const std::string& base = context.config.basePath;

    router.add("POST", routePath(base, "devices/init"), "devices/init", Router::Work::Blocking,
               [&context](const HttpRequest& request, HttpResponse& response) {
        serve<DeviceBody>(context, request, response, "devices/init", true, "registration body",
                          [&](const DeviceIdentity& identity, const DeviceBody& body) -> Outcome {
                              context.storage.registerDevice(
                                  {identity.deviceId, identity.platform, body.device_name, context.clock()});
                              return engine::toJson(Acknowledgement{});
                          });
    });

    router.add("POST", routePath(base, "feed/submit"), "feed/submit", Router::Work::Blocking,
               [&context](const HttpRequest& request, HttpResponse& response) {
        serve<FeedbackBody>(context, request, response, "feed/submit", false, "feedback body",
                            [&](const DeviceIdentity& identity, const FeedbackBody& body) -> Outcome {
                                std::optional<int> rating = parseRating(body.rating);
                                if (!rating) {
                                    return Rejection{RejectReason::InvalidValue,
                                                     "rating is not a star count from 0 to 5"};
                                }
                                context.storage.addFeedback({identity.deviceId, identity.platform, *rating, body.msg,
                                                             body.app_version, context.clock()});
                                return engine::toJson(Acknowledgement{});
                            });
    });

    router.add("POST", routePath(base, "stats"), "stats", Router::Work::Blocking,
               [&context](const HttpRequest& request, HttpResponse& response) {
        serve<Stats>(context, request, response, "stats", false, "statistics body",
                     [&](const DeviceIdentity& identity, const Stats& stats) -> Outcome {
                         if (auto rejection = checkStats(stats)) return *rejection;
                         int64_t now = context.clock();
                         StatsSubmission submission{identity.deviceId, identity.platform, stats.app_version,
                                                    stats.game_id,     newGameId(),        stats.level_stat,
                                                    stats.object_stat, now,                utcDay(now)};
                         Stats::StatResponse answer;
                         answer.status = kAnswerStatusOk;
                         answer.data.game_id = context.loggedStats ? context.loggedStats->add(submission)
                                                                   : context.storage.addStats(submission);
                         return engine::toJson(answer);
                     });
    });
}

}  // namespace server
