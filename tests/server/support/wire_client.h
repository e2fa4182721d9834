#pragma once
// Speaks the game's wire format from outside, as the game's client does: JSON records enciphered
// with VelmoraAES, bodies form-encoded, the "deviceid" header under the platform key.

#include <httplib.h>

#include <optional>
#include <string>

namespace server_test {

// The client's form encoding of a body.
std::string formEncode(const std::string& text);

struct TestDevice {
    std::string id;
    std::string userAgent;    // "Android" or "IOS"
    std::string platformKey;  // the key of that platform
    std::string key() const;  // the device key
    std::string header() const;
};

class WireClient {
public:
    WireClient(int port, std::string basePath = "/");

    // POSTs the JSON record enciphered under the platform key ("devices/init") or the device key.
    httplib::Result send(const std::string& endpoint, const TestDevice& device, const std::string& json);
    // POSTs exactly this body and these headers.
    httplib::Result sendRaw(const std::string& endpoint, const httplib::Headers& headers, const std::string& body);
    httplib::Result get(const std::string& path, const httplib::Headers& headers = {});

    // The answer deciphered under the device key, pad characters removed.
    static std::optional<std::string> answerText(const httplib::Result& result, const TestDevice& device);

    httplib::Client& http() { return http_; }

private:
    httplib::Client http_;
    std::string basePath_;
};

}  // namespace server_test
