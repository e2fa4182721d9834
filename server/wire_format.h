#pragma once
// The game's wire format from the service's side: percent-encoded Base64 bodies, AES under the
// platform or the device key, compact JSON records padded with control characters.

#include "engine/core/record.h"
#include "foundation/velmora_aes.h"
#include "engine/core/json_input.h"
#include "server/rejection.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

// Undoes the client's form encoding ("%2b" to "+"; either hex case). Fails on a "%" that is
// not followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view text);

// The rejection for a failed AES decryption of `what` ("body", "deviceid header").
Rejection cipherRejection(const CipherResult& result, std::string_view what);

// Checks that every number in a wire record is an integer in the signed 32-bit range and that no
// string holds U+0000, which neither database stores as text. Walks the value without recursion.
std::optional<Rejection> checkWireValues(const engine::Json& value);

// Deciphers Base64 `cipherText` under `key`, removes control characters and reads the JSON as
// `Record`. `what` names the record in rejection texts.
template <class Record>
std::optional<Rejection> decodeRecord(std::string_view cipherText, std::string_view key, std::string_view what,
                                      Record& out) {
    CipherResult plain = VelmoraAES::AesDecrypt(cipherText, key);
    if (plain.isNull()) return Rejection{RejectReason::EmptyBody, std::string(what) + " is empty"};
    if (!plain.ok()) return cipherRejection(plain, what);
    std::string text = VelmoraAES::RemoveControlCharacters(plain.text);
    std::string problem;
    engine::Json json = engine::parseJsonInput(text, &problem);
    if (json.is_discarded() && problem.rfind("nested", 0) == 0) {
        return Rejection{RejectReason::NestedTooDeep, std::string(what) + " is " + problem};
    }
    if (json.is_discarded() || !json.is_object()) {
        return Rejection{RejectReason::NotRecord, std::string(what) + " does not decrypt to a JSON object (wrong key?)"};
    }
    if (auto rejection = checkWireValues(json)) return rejection;
    Record record{};
    engine::JsonReadErrors errors;
    engine::JsonCodec<Record>::read(json, record, errors, "");
    if (!errors.ok()) return Rejection{RejectReason::NotRecord, std::string(what) + ": " + errors.firstError};
    out = std::move(record);
    return std::nullopt;
}

// Base64 AES cipher text of the record's JSON under `key`; the key has been checked before.
template <class Record>
std::string encodeAnswer(const Record& record, std::string_view key) {
    return VelmoraAES::AesEncrypt(engine::toJson(record), key).text;
}

}  // namespace server
