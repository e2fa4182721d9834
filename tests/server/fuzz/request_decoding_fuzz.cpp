// Fuzzes what the service does with a request before any handler logic: the HTTP parser with the
// service's limits, then the platform and device header, the form decoding, the cipher and the
// JSON records. A first byte with its low bit set skips the cipher: the rest is plain JSON,
// enciphered here under the device key, so the fuzzer reaches the JSON reading directly.
#include "backend/api_models.h"
#include "engine/core/json_input.h"
#include "server/request_decoder.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace ShredderGame::ApiModels;
namespace http = boost::beast::http;

constexpr const char* kAndroidKey = "a1b2c3d4e5f60718";
constexpr const char* kIosKey = "0f1e2d3c4b5a6978";

const server::RequestDecoder& decoder() {
    static const server::RequestDecoder instance(kAndroidKey, kIosKey);
    return instance;
}

void decodeBodies(const std::string& body, const std::string& platformKey, const std::string& deviceKey) {
    DeviceBody registration;
    FeedbackBody feedback;
    Stats stats;
    decoder().readBody(body, platformKey, "registration body", registration);
    decoder().readBody(body, deviceKey, "feedback body", feedback);
    decoder().readBody(body, deviceKey, "statistics body", stats);
}

void decodeHttp(const uint8_t* data, size_t size) {
    http::request_parser<http::string_body> parser;
    parser.header_limit(16 * 1024);
    parser.body_limit(64 * 1024);
    parser.eager(true);
    boost::system::error_code error;
    parser.put(boost::asio::buffer(data, size), error);
    if (error || !parser.is_done()) return;
    const auto& message = parser.get();
    std::string userAgent(message[http::field::user_agent]);
    std::string deviceId(message["deviceid"]);
    server::DeviceIdentity identity;
    if (!decoder().identify(&userAgent, &deviceId, identity)) {
        decodeBodies(message.body(), identity.platformKey, identity.deviceKey);
    } else {
        decodeBodies(message.body(), kAndroidKey, kIosKey);
    }
}

void decodePlainJson(const uint8_t* data, size_t size) {
    std::string json(reinterpret_cast<const char*>(data), size);
    engine::parseJsonInput(json);
    std::string deviceKey = VelmoraAES::GenerateKey("fuzz-device-0001").text;
    std::string body = VelmoraAES::AesEncrypt(json, deviceKey).text;
    decodeBodies(body, kAndroidKey, deviceKey);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) decodePlainJson(data + 1, size - 1);
    else decodeHttp(data + 1, size - 1);
    return 0;
}
