/*
 * Maps a rejection reason to a fixed name and to a status code. Both functions are plain switches
 * without state, so several threads can call them at once. A new reason needs a case in
 * reasonName, and one in httpStatusFor unless 400 fits it.
 */
#include "server/rejection.h"

namespace server {

std::string_view reasonName(RejectReason reason) {
    switch (reason) {
        case RejectReason::MissingHeader: return "missing_header";
        case RejectReason::UnknownPlatform: return "unknown_platform";
        case RejectReason::BadHeader: return "bad_header";
        case RejectReason::BadEncoding: return "bad_encoding";
        case RejectReason::EmptyBody: return "empty_body";
        case RejectReason::NotBase64: return "not_base64";
        case RejectReason::NotWholeBlocks: return "not_whole_blocks";
        case RejectReason::NotRecord: return "not_record";
        case RejectReason::InvalidValue: return "invalid_value";
        case RejectReason::OversizedBody: return "oversized_body";
        case RejectReason::UnknownEndpoint: return "unknown_endpoint";
        case RejectReason::Unauthorized: return "unauthorized";
        case RejectReason::StorageFailure: return "storage_failure";
        case RejectReason::NestedTooDeep: return "nested_too_deep";
        case RejectReason::MalformedRequest: return "malformed_request";
        case RejectReason::HeadersTooLarge: return "headers_too_large";
        case RejectReason::RequestTimeout: return "request_timeout";
        case RejectReason::Overloaded: return "overloaded";
        case RejectReason::TooManyConnections: return "too_many_connections";
        case RejectReason::TooManyAttempts: return "too_many_attempts";
    }
    // Reached only by a value without a case above. The switch has no default, so compilers that
    // check enum switches can warn when a new reason has no name.
    return "unknown";
}

int httpStatusFor(RejectReason reason) {
    switch (reason) {
        case RejectReason::OversizedBody: return 413;
        case RejectReason::UnknownEndpoint: return 404;
        case RejectReason::Unauthorized: return 401;
        case RejectReason::StorageFailure: return 503;
        case RejectReason::HeadersTooLarge: return 431;
        case RejectReason::RequestTimeout: return 408;
        case RejectReason::Overloaded: return 503;
        case RejectReason::TooManyConnections: return 503;
        case RejectReason::TooManyAttempts: return 429;
        // Reasons such as BadHeader and NotBase64 land here. One added without its own case gets
        // 400 too, even if the cause lies with the server.
        default: return 400;
    }
}

}  // namespace server
