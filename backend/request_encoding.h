#pragma once
// The client's side of the wire format: where a request goes, how its enciphered body is
// form-encoded, and how the records become JSON text and are read back from answers.

#include "engine/core/record.h"

#include <string>
#include <string_view>

namespace ShredderGame {

// `endpoint` resolved under `baseUrl` as a relative reference, after a "/" has been appended to
// the base when it has none at its end, so the endpoint lands under the configured path. Empty
// when the base is not an absolute address.
std::string endpointAddress(const std::string& baseUrl, const std::string& endpoint);

// Form encoding of a body: a blank becomes "%20"; bytes outside 0x20-0x7E and the reserved
// signs (@ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] `) become "%" and two lowercase hex
// digits. Letters, digits and "-._~()*" stay.
std::string formEncode(std::string_view text);

// Compact JSON of a record; text that is not UTF-8 is written with U+FFFD in its place.
template <class Record>
std::string wireJson(const Record& record) {
    return engine::JsonCodec<Record>::write(record).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

// Reads a deciphered answer into `out` after removing its control characters: the pad bytes
// the back end's cipher leaves after the object. False with `error` when it is no JSON object.
bool readAnswerJson(std::string_view decrypted, engine::Json& out, std::string& error);

template <class Record>
bool readAnswer(std::string_view decrypted, Record& out, std::string& error) {
    engine::Json json;
    if (!readAnswerJson(decrypted, json, error)) return false;
    Record record{};
    engine::JsonReadErrors errors;
    engine::JsonCodec<Record>::read(json, record, errors, "");
    if (!errors.ok()) {
        error = errors.firstError;
        return false;
    }
    out = std::move(record);
    return true;
}

}  // namespace ShredderGame
