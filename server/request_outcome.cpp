/*
 * Keeps one outcome for each thread and, on a rejection, fills both the HTTP answer and that
 * outcome.
 */
#include "server/request_outcome.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace server {

RequestOutcome& currentRequest() {
    thread_local RequestOutcome outcome;
    return outcome;
}

void reject(httplib::Response& response, Rejection rejection) {
    response.status = httpStatusFor(rejection.reason);
    nlohmann::json body = {{"error", reasonName(rejection.reason)}, {"detail", rejection.detail}};
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
    // Moved last, because the status and the body above still read it.
    currentRequest().rejection = std::move(rejection);
}

}  // namespace server
