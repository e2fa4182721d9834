/*
 * Prepares requests for the wire and reads answers back, keeping no state between calls. Failures
 * come back as an empty address or as false.
 */
#include "backend/request_encoding.h"

#include "engine/core/json_input.h"
#include "engine/platform/http_client.h"
#include "foundation/velmora_aes.h"

namespace ShredderGame {

namespace {

bool isReservedSign(unsigned char c) {
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    return kReserved.find(char(c)) != std::string_view::npos;
}

}  // namespace

std::string endpointAddress(const std::string& baseUrl, const std::string& endpoint) {
    if (baseUrl.empty()) return {};
    // Relative resolution replaces whatever follows the last slash: "stats" against the path /api
    // would give /stats, against /api/ it gives /api/stats.
    const std::string base = baseUrl.back() == '/' ? baseUrl : baseUrl + "/";
    return engine::resolveAddress(base, endpoint);
}

std::string formEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char ch : text) {
        // Where char is signed, bytes above 0x7F are negative and would index outside kHex. As
        // unsigned, 0xC3 becomes "%c3".
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += "%20";
        } else if (c < 0x20 || c > 0x7e || isReservedSign(c)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

bool readAnswerJson(std::string_view decrypted, engine::Json& out, std::string& error) {
    engine::Json json = engine::parseJsonInput(VelmoraAES::RemoveControlCharacters(decrypted), &error);
    if (json.is_discarded()) return false;
    if (!json.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    // Assigned only on success, so a failed read leaves the caller's value untouched.
    out = std::move(json);
    return true;
}

}  // namespace ShredderGame
