/*
 * Encrypts and decrypts text with AES in ECB mode through OpenSSL, carrying the cipher bytes as
 * Base64, and builds the key from a device identifier. Results come back as a CipherResult: text,
 * a null result for empty input, or a failure with its reason. Decryption keeps the padding bytes
 * in its output, so callers pass the text through RemoveControlCharacters before parsing it. The
 * UTF-8 helpers let identifiers be cut by character rather than by byte and turn decrypted bytes
 * into well-formed text.
 */
#include "foundation/velmora_aes.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr size_t kBlockBytes = 16;

// Lets the context be freed on every return path, including the error returns.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// The key's byte length picks the AES variant. Null tells the callers to report InvalidKey.
const EVP_CIPHER* cipherForKey(size_t keyBytes) {
    if (keyBytes == 16) return EVP_aes_128_ecb();
    if (keyBytes == 24) return EVP_aes_192_ecb();
    return nullptr;
}

std::string keyLengthError(size_t keyBytes) {
    return "key of " + std::to_string(keyBytes) + " bytes is no AES key (16 or 24 bytes expected)";
}

bool isBase64Character(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Strict standard Base64: whole 4-character groups, the alphabet only, at most two "=" and only
// at the end.
std::optional<std::string> base64Decode(std::string_view text) {
    // Empty text is refused here, so callers that treat it as "nothing stored" must check for it
    // first.
    if (text.empty() || text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
    // Characters before the counted padding must be in the alphabet, which also rejects a
    // misplaced "=": in "ab=c" one "=" is counted, but the scan still meets it at index 2. The
    // check is needed because EVP_DecodeBlock tolerates surrounding whitespace.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Character(static_cast<unsigned char>(text[i]))) return std::nullopt;
    }
    std::string decoded(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                 reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    // EVP_DecodeBlock counts three bytes for each group, padding included. "QQ==" reports 3, and
    // taking off 2 leaves the single byte "A".
    decoded.resize(static_cast<size_t>(length) - padding);
    return decoded;
}

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp) {
    // The lead byte takes the top bits and each following byte takes six more. U+00E9 becomes C3
    // A9: E9 >> 6 is 3, and E9 & 3F is 29.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes UTF-8 into code points; each malformed sequence becomes U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> points;
    points.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t cp = 0;
        // The smallest code point that needs this length; anything lower is an overlong form. C0
        // 80 decodes to 0, below 0x80, and is rejected.
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        }
        // Length stays 0 for a stray continuation byte or a lead of F8 and above. The size test
        // keeps the loop below from reading past a cut-off sequence.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (next & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not valid code points in UTF-8.
        if (valid && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
        if (valid) {
            points.push_back(cp);
            i += length;
        } else {
            points.push_back(0xFFFD);
            // Moves on by one byte, not by the expected length, so good text after a bad lead
            // survives: C3 41 gives U+FFFD and then "A". A cut-off E2 82 gives two replacements,
            // one per byte.
            ++i;
        }
    }
    return points;
}

std::string encodeUtf8(const std::vector<char32_t>& points) {
    std::string out;
    out.reserve(points.size());
    for (char32_t cp : points) appendUtf8(out, cp);
    return out;
}

// A round trip through code points: well-formed text comes back unchanged, and malformed bytes are
// replaced by U+FFFD.
std::string toUtf8Text(std::string_view bytes) { return encodeUtf8(decodeUtf8(bytes)); }

}  // namespace

CipherResult VelmoraAES::AesEncrypt(std::string_view str, std::string_view key) {
    // Checked before the key, so empty input gives the null result even with an unusable key.
    if (str.empty()) return CipherResult::none();
    const EVP_CIPHER* cipher = cipherForKey(key.size());
    if (!cipher) return CipherResult::fail(CipherResult::Failure::InvalidKey, keyLengthError(key.size()));
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return CipherResult::fail(CipherResult::Failure::CryptoError, "cipher context could not be created");
    // The default padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of text
    // become 32, and 16 also become 32.
    std::vector<unsigned char> out(str.size() + kBlockBytes);
    int written = 0;
    int finalWritten = 0;
    // The final call writes the padded last block straight after the bytes already produced, so
    // the steps must run in this order.
    if (EVP_EncryptInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(str.data()),
                          static_cast<int>(str.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
        return CipherResult::fail(CipherResult::Failure::CryptoError, "encryption failed");
    }
    out.resize(static_cast<size_t>(written + finalWritten));
    return CipherResult::of(Base64Encode(std::string_view(reinterpret_cast<const char*>(out.data()), out.size())));
}

CipherResult VelmoraAES::AesDecrypt(std::string_view str, std::string_view key) {
    if (str.empty()) return CipherResult::none();
    const EVP_CIPHER* cipher = cipherForKey(key.size());
    if (!cipher) return CipherResult::fail(CipherResult::Failure::InvalidKey, keyLengthError(key.size()));
    std::optional<std::string> bytes = base64Decode(str);
    if (!bytes) return CipherResult::fail(CipherResult::Failure::NotBase64, "text is not valid Base64");
    // ECB works on whole blocks, and with padding off OpenSSL would fail on a partial one; testing
    // here gives a clearer reason.
    if (bytes->empty() || bytes->size() % kBlockBytes != 0) {
        return CipherResult::fail(CipherResult::Failure::NotWholeBlocks, "cipher text of " + std::to_string(bytes->size()) +
                                     " bytes is not a whole number of 16-byte blocks");
    }
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) return CipherResult::fail(CipherResult::Failure::CryptoError, "cipher context could not be created");
    std::vector<unsigned char> out(bytes->size() + kBlockBytes);
    int written = 0;
    int finalWritten = 0;
    // Padding is switched off after the init and before any data, so OpenSSL neither checks nor
    // removes it. A 20-byte text comes back as 32 bytes, ending in twelve bytes of value 0C.
    if (EVP_DecryptInit_ex(context.get(), cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_DecryptUpdate(context.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(bytes->data()),
                          static_cast<int>(bytes->size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
        return CipherResult::fail(CipherResult::Failure::CryptoError, "decryption failed");
    }
    out.resize(static_cast<size_t>(written + finalWritten));
    // The padding bytes are valid ASCII and pass through this conversion unchanged.
    return CipherResult::of(toUtf8Text(std::string_view(reinterpret_cast<const char*>(out.data()), out.size())));
}

// Joins the last four characters reversed, eight hex digits of the MD5, and four Base64 characters
// of the reversed part. "abcd1234" gives "4321", then the digits, then "NDMy": 4 + 8 + 4 = 16
// bytes. Length is counted in characters here but in bytes by the cipher, so four three-byte
// characters give 12 + 8 + 4 = 24. Changing any part makes entries stored under the old key
// unreadable.
CipherResult VelmoraAES::GenerateKey(std::string_view deviceIdentifier) {
    if (decodeUtf8(deviceIdentifier).size() < 4) {
        return CipherResult::fail(CipherResult::Failure::ShortIdentifier,
                                  "device identifier has fewer than four characters");
    }
    std::string reversed = lastlettersR(deviceIdentifier);
    std::string key = reversed;
    key += Md5Sum(deviceIdentifier).substr(0, 8);
    key += Base64Encode(reversed).substr(0, 4);
    return CipherResult::of(std::move(key));
}

// Lowercase hex, high digit first, so byte 0A becomes "0a". Returns an empty string when the
// digest fails.
std::string VelmoraAES::Md5Sum(std::string_view strToEncrypt) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(strToEncrypt.data(), strToEncrypt.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    // MD5's 16 bytes already give 32 digits, so this adds nothing for a full digest.
    if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
    return hex;
}

std::string VelmoraAES::Base64Encode(std::string_view plainText) {
    // Four characters per started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes. Four input bytes need 8 + 1, and the resize below drops the NUL.
    std::string out((plainText.size() + 2) / 3 * 4 + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                 reinterpret_cast<const unsigned char*>(plainText.data()),
                                 static_cast<int>(plainText.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string VelmoraAES::lastlettersR(std::string_view idstring) {
    std::vector<char32_t> points = decodeUtf8(idstring);
    size_t start = points.size() > 4 ? points.size() - 4 : 0;
    // Walks back from the end and stops start characters short of the front: "abcdef" has start 2
    // and gives "fedc". Text of four characters or fewer is reversed whole.
    std::vector<char32_t> tail(points.rbegin(), points.rend() - static_cast<std::ptrdiff_t>(start));
    return encodeUtf8(tail);
}

// Also drops tabs and line breaks, so it suits JSON, where whitespace between tokens carries no
// meaning, better than free text.
std::string VelmoraAES::RemoveControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080-U+009F are C2 80 to C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
            // Looks at the second byte before dropping anything: C2 85 is a control and both bytes
            // go, while C2 A9 is a printable character and both stay.
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out += static_cast<char>(c);
    }
    return out;
}
