/*
 * Works out who sent a request in a chain where each step needs the one before. The User-Agent
 * picks a platform key, that key deciphers the device header, and the identifier found there
 * yields the device's own key. The first step that fails ends the chain with a Rejection.
 */
#include "server/request_decoder.h"

#include "backend/api_models.h"

namespace server {

namespace {
constexpr size_t kMaxDeviceIdLength = 256;
}

RequestDecoder::RequestDecoder(std::string androidKey, std::string iosKey)
    : androidKey_(std::move(androidKey)), iosKey_(std::move(iosKey)) {}

std::optional<Rejection> RequestDecoder::identify(const std::string* userAgent, const std::string* deviceIdHeader,
                                                  DeviceIdentity& out) const {
    if (!userAgent) return Rejection{RejectReason::UnknownPlatform, "no User-Agent header"};
    DeviceIdentity identity;
    // The match is exact and case-sensitive, so "android" or "Android 14" is turned away.
    if (*userAgent == "Android") {
        identity.platform = "android";
        identity.platformKey = androidKey_;
    } else if (*userAgent == "IOS") {
        identity.platform = "ios";
        identity.platformKey = iosKey_;
    } else {
        return Rejection{RejectReason::UnknownPlatform, "User-Agent is neither \"Android\" nor \"IOS\""};
    }
    if (!deviceIdHeader || deviceIdHeader->empty()) {
        return Rejection{RejectReason::MissingHeader, "no deviceid header"};
    }

    ShredderGame::ApiModels::DeviceHeader header;
    if (auto rejection = decodeRecord(*deviceIdHeader, identity.platformKey, "deviceid header", header)) {
        // Whatever reason decodeRecord gave is replaced, so a bad header is told apart from a bad
        // body; the detail text stays.
        rejection->reason = RejectReason::BadHeader;
        return rejection;
    }
    if (header.device_id.size() > kMaxDeviceIdLength) {
        return Rejection{RejectReason::BadHeader, "device identifier is longer than 256 bytes"};
    }
    CipherResult deviceKey = VelmoraAES::GenerateKey(header.device_id);
    if (!deviceKey.ok()) return Rejection{RejectReason::BadHeader, "deviceid header: " + deviceKey.error};
    // Only 16 or 24 bytes pass, the AES-128 and AES-192 key sizes.
    if (deviceKey.text.size() != 16 && deviceKey.text.size() != 24) {
        return Rejection{RejectReason::BadHeader, "device identifier does not give an AES key"};
    }
    identity.deviceId = header.device_id;
    identity.deviceKey = deviceKey.text;
    // Assigned last, so a rejected request leaves `out` untouched.
    out = std::move(identity);
    return std::nullopt;
}

}  // namespace server
