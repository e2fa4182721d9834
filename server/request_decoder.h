#pragma once
// Reads who sent a request (platform from "User-Agent", device from the "deviceid" header) and
// its form-encoded, enciphered body.

#include "server/rejection.h"
#include "server/wire_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

struct DeviceIdentity {
    std::string platform;     // "android" or "ios"
    std::string platformKey;  // key of the registration body and the header
    std::string deviceId;
    std::string deviceKey;    // key of the other bodies and of every answer
};

class RequestDecoder {
public:
    RequestDecoder(std::string androidKey, std::string iosKey);

    // Null header pointers stand for absent headers.
    std::optional<Rejection> identify(const std::string* userAgent, const std::string* deviceIdHeader,
                                      DeviceIdentity& out) const;

    template <class Record>
    std::optional<Rejection> readBody(std::string_view rawBody, std::string_view key, std::string_view what,
                                      Record& out) const {
        if (rawBody.empty()) return Rejection{RejectReason::EmptyBody, std::string(what) + " is empty"};
        std::optional<std::string> base64 = percentDecode(rawBody);
        if (!base64) return Rejection{RejectReason::BadEncoding, std::string(what) + " has a broken %-escape"};
        return decodeRecord(*base64, key, what, out);
    }

private:
    std::string androidKey_;
    std::string iosKey_;
};

}  // namespace server
