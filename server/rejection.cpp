/*
 * Maps each reason for turning a request away to a stable name and to an HTTP status. The names
 * appear in log entries and as metric labels, so renaming one breaks queries built on them.
 */
#include "server/rejection.h"

namespace server {

std::string_view reasonName(RejectReason reason) {
    // Without a default, compilers can warn when a new reason has no name; the return below covers
    // values outside the enum.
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
    }
    return "unknown";
}

int httpStatusFor(RejectReason reason) {
    switch (reason) {
        case RejectReason::OversizedBody: return 413;
        case RejectReason::UnknownEndpoint: return 404;
        case RejectReason::Unauthorized: return 401;
        case RejectReason::StorageFailure: return 503;
        // The remaining reasons are faults in the request itself. A new reason also lands here
        // unless it gets its own case.
        default: return 400;
    }
}

}  // namespace server
