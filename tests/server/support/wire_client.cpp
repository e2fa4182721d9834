/*
 * Plays the game's client against a running service. send() encrypts a JSON record, form-encodes
 * the result and adds the device headers; sendRaw() posts what it is given, so tests can also send
 * malformed requests. answerText() goes the other way and turns a response body back into plain
 * text.
 */
#include "tests/server/support/wire_client.h"

#include "backend/api_models.h"
#include "engine/core/record.h"
#include "foundation/velmora_aes.h"

#include <string_view>

namespace server_test {

std::string formEncode(const std::string& text) {
    static constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Reading bytes as unsigned keeps values above 0x7F positive, so the range test and the shift
    // work. A "+" (0x2B) becomes "%2b", and a two-byte UTF-8 character becomes two escapes.
    for (unsigned char c : text) {
        if (c == ' ') {
            out += "%20";
        } else if (c < 0x20 || c > 0x7E || kEscaped.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string TestDevice::key() const { return VelmoraAES::GenerateKey(id).text; }

std::string TestDevice::header() const {
    ShredderGame::ApiModels::DeviceHeader header{id};
    return VelmoraAES::AesEncrypt(engine::toJson(header), platformKey).text;
}

WireClient::WireClient(int port, std::string basePath) : http_("127.0.0.1", port), basePath_(std::move(basePath)) {
    http_.set_read_timeout(10, 0);
}

httplib::Result WireClient::send(const std::string& endpoint, const TestDevice& device, const std::string& json) {
    // Only "devices/init" uses the platform key for its body; other endpoints use the key
    // generated from the device id. The header is under the platform key in both cases.
    const std::string key = endpoint == "devices/init" ? device.platformKey : device.key();
    httplib::Headers headers = {{"User-Agent", device.userAgent}, {"deviceid", device.header()}};
    return sendRaw(endpoint, headers, formEncode(VelmoraAES::AesEncrypt(json, key).text));
}

httplib::Result WireClient::sendRaw(const std::string& endpoint, const httplib::Headers& headers,
                                    const std::string& body) {
    // The parts are joined without a separator, so basePath_ has to end in a slash: "/" and
    // "devices/init" give "/devices/init".
    return http_.Post((basePath_ + endpoint).c_str(), headers, body, "application/json");
}

httplib::Result WireClient::get(const std::string& path, const httplib::Headers& headers) {
    // Takes the full path; basePath_ is not put in front here.
    return http_.Get(path.c_str(), headers);
}

std::optional<std::string> WireClient::answerText(const httplib::Result& result, const TestDevice& device) {
    // No response and an undecipherable body both give nothing. The HTTP status is not looked at,
    // so callers check it themselves.
    if (!result) return std::nullopt;
    CipherResult plain = VelmoraAES::AesDecrypt(result->body, device.key());
    if (!plain.ok()) return std::nullopt;
    return VelmoraAES::RemoveControlCharacters(plain.text);
}

}  // namespace server_test
