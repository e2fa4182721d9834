/*
 * Decodes and checks incoming text and JSON before other code uses them. The functions keep no
 * state and report bad input through their return value. An empty optional means failure from
 * percentDecode but success from checkWireValues.
 */
#include "server/wire_format.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be present: "%41" gives 4 * 16 + 1 = 65, "A", while "%4" is refused. A
        // "+" is left as it is.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]);
        int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

Rejection cipherRejection(const CipherResult& result, std::string_view what) {
    using Failure = CipherResult::Failure;
    switch (result.failure) {
        case Failure::NotBase64: return {RejectReason::NotBase64, std::string(what) + " is not valid Base64"};
        case Failure::NotWholeBlocks: return {RejectReason::NotWholeBlocks, std::string(what) + ": " + result.error};
        // Any failure without a case of its own is reported as a bad header.
        default: return {RejectReason::BadHeader, std::string(what) + ": " + result.error};
    }
}

std::optional<Rejection> checkWireValues(const engine::Json& root) {
    // An explicit stack replaces recursion, so deep nesting does not use up the call stack. It
    // points into `root`, which must not change meanwhile.
    std::vector<const engine::Json*> pending = {&root};
    while (!pending.empty()) {
        const engine::Json& value = *pending.back();
        pending.pop_back();
        // This goes by how the number was parsed, so 1.0 is refused too.
        if (value.is_number_float()) return Rejection{RejectReason::NotRecord, "a number is not an integer"};
        // Unsigned values come first because is_number_integer also accepts them, and a huge one
        // such as 18446744073709551615 would turn into -1 as int64_t and pass.
        if (value.is_number_unsigned()) {
            if (value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) {
                return Rejection{RejectReason::InvalidValue, "a number is outside the 32-bit range"};
            }
        } else if (value.is_number_integer()) {
            int64_t n = value.get<int64_t>();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
                return Rejection{RejectReason::InvalidValue, "a number is outside the 32-bit range"};
            }
        } else if (value.is_string()) {
            if (value.get_ref<const std::string&>().find('\0') != std::string::npos) {
                return Rejection{RejectReason::InvalidValue, "a text holds U+0000"};
            }
        } else if (value.is_structured()) {
            for (const auto& item : value) pending.push_back(&item);
        }
    }
    return std::nullopt;
}

}  // namespace server
