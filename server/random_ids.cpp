/*
 * Draws bytes from OpenSSL's generator and writes them as hex text or as a UUID. Nothing is kept
 * between calls.
 */
#include "server/random_ids.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

namespace {

std::vector<unsigned char> randomBytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    // Anything but 1 means failure; throwing keeps the zero-filled buffer from becoming an
    // identifier.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the random source failed");
    }
    return bytes;
}

std::string hexOf(const std::vector<unsigned char>& bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // High half first: 0x2F gives "2f".
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

}  // namespace

std::string randomHex(size_t bytes) { return hexOf(randomBytes(bytes)); }

std::string newGameId() {
    std::vector<unsigned char> bytes = randomBytes(16);
    // Puts the version, 4, in the high half of byte 6: 0xAB becomes 0x4B.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to the variant 10: 0xFF becomes 0xBF.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string hex = hexOf(bytes);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

}  // namespace server
