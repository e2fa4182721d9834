#pragma once
// The text cipher of stored progress and back-end requests: AES in ECB mode over UTF-8, keys as
// UTF-8 text (16 bytes: AES-128, 24 bytes: AES-192), cipher text as standard Base64.
// Encryption pads with PKCS #7; decryption keeps the pad bytes, so readers remove control
// characters (RemoveControlCharacters) before parsing.
//
// Every operation is static and keeps no state: the device key is derived from the identifier
// the caller passes (DeviceKey in device_key.h takes it from the engine's device facts).
// Failures never throw: they come back as a CipherResult with the reason, for the caller to
// test and log.

#include <string>
#include <string_view>

struct CipherResult {
    enum class Status {
        Text,    // `text` holds the result
        Null,    // no text at all (the input was empty)
        Failed,  // `error` says why
    };
    // Why an operation failed, for callers that treat the cases differently.
    enum class Failure { None, NotBase64, NotWholeBlocks, InvalidKey, ShortIdentifier, NoIdentifier, CryptoError };
    Status status = Status::Null;
    std::string text;
    std::string error;
    Failure failure = Failure::None;

    bool ok() const { return status == Status::Text; }
    bool isNull() const { return status == Status::Null; }
    bool failed() const { return status == Status::Failed; }

    static CipherResult of(std::string text) { return {Status::Text, std::move(text), {}, Failure::None}; }
    static CipherResult none() { return {Status::Null, {}, {}, Failure::None}; }
    static CipherResult fail(Failure why, std::string error) { return {Status::Failed, {}, std::move(error), why}; }
};

class VelmoraAES {
public:
    // Base64 of the AES encryption of `str` under `key`; null when `str` is empty.
    static CipherResult AesEncrypt(std::string_view str, std::string_view key);

    // Text of the AES decryption of Base64 `str` under `key`, pad bytes still at its end; null
    // when `str` is empty. Fails on text that is not strict Base64, on a length that is not a
    // whole number of 16-byte blocks and on a key of another length than 16 or 24 bytes.
    // Bytes that are not UTF-8 come back as U+FFFD.
    static CipherResult AesDecrypt(std::string_view str, std::string_view key);

    // The device key derived from `deviceIdentifier`: lastlettersR(id), the first 8 characters
    // of Md5Sum(id), then the first 4 characters of Base64Encode(lastlettersR(id)). Fails when
    // the identifier has fewer than four characters.
    static CipherResult GenerateKey(std::string_view deviceIdentifier);

    // MD5 of the UTF-8 bytes as 32 lowercase hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);
    // Standard Base64 with "=" padding and no line breaks.
    static std::string Base64Encode(std::string_view plainText);
    // The last four characters (code points) in reverse order; the whole text reversed when it
    // is shorter.
    static std::string lastlettersR(std::string_view idstring);

    // Removes every character of the Unicode category Cc (U+0000-U+001F, U+007F-U+009F).
    static std::string RemoveControlCharacters(std::string_view text);
};
