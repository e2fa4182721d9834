#pragma once
// Why a request was turned away: a short name for logs and metrics, and the HTTP status.

#include <string>
#include <string_view>

namespace server {

enum class RejectReason {
    MissingHeader,
    UnknownPlatform,
    BadHeader,
    BadEncoding,
    EmptyBody,
    NotBase64,
    NotWholeBlocks,
    NotRecord,
    InvalidValue,
    OversizedBody,
    UnknownEndpoint,
    Unauthorized,
    StorageFailure,
    NestedTooDeep,
    MalformedRequest,
    HeadersTooLarge,
    RequestTimeout,
    Overloaded,
    TooManyConnections,
    TooManyAttempts,
};

std::string_view reasonName(RejectReason reason);
int httpStatusFor(RejectReason reason);

struct Rejection {
    RejectReason reason;
    std::string detail;
};

}  // namespace server
