/*
 * Issues and checks dashboard sessions that carry their own proof. issueSession joins an expiry
 * time and a keyed signature of it with a dot; on a later request cookieFrom picks that value out
 * of the header, and sessionValid recomputes the signature and compares. The token is the signing
 * key, so changing it ends the sessions issued before.
 */
#include "server/admin_access.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <charconv>

namespace server {

namespace {

bool constantTimeEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

AdminAccess::AdminAccess(std::string token) : token_(std::move(token)) {}

bool AdminAccess::tokenMatches(std::string_view candidate) const {
    // An empty candidate would equal an empty token, so enabled() is tested first.
    return enabled() && constantTimeEqual(candidate, token_);
}

bool AdminAccess::bearerMatches(const std::string* authorizationHeader) const {
    constexpr std::string_view kPrefix = "Bearer ";
    if (!authorizationHeader || authorizationHeader->rfind(kPrefix, 0) != 0) return false;
    return tokenMatches(std::string_view(*authorizationHeader).substr(kPrefix.size()));
}

std::string AdminAccess::signature(int64_t expiry) const {
    std::string message = "dashboard-session:" + std::to_string(expiry);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), token_.data(), static_cast<int>(token_.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // The high half of a byte comes first, so 0xA7 becomes "a7"; the 32 bytes of SHA-256 give 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

std::string AdminAccess::issueSession(int64_t now) const {
    // With now at 1000 the expiry is 1000 + 28800 = 29800, and the cookie value starts with
    // "29800.".
    int64_t expiry = now + kSessionSeconds;
    return std::to_string(expiry) + "." + signature(expiry);
}

bool AdminAccess::sessionValid(std::string_view cookieValue, int64_t now) const {
    if (!enabled()) return false;
    size_t dot = cookieValue.find('.');
    if (dot == std::string_view::npos) return false;
    int64_t expiry = 0;
    auto [end, ec] = std::from_chars(cookieValue.data(), cookieValue.data() + dot, expiry);
    // The number must fill the whole part before the dot, so "12x." fails. An expiry equal to now
    // still counts.
    if (ec != std::errc() || end != cookieValue.data() + dot || expiry < now) return false;
    return constantTimeEqual(cookieValue.substr(dot + 1), signature(expiry));
}

std::optional<std::string> AdminAccess::cookieFrom(const std::string* cookieHeader) {
    if (!cookieHeader) return std::nullopt;
    std::string_view rest = *cookieHeader;
    const std::string prefix = std::string(kCookieName) + "=";
    while (!rest.empty()) {
        size_t semicolon = rest.find(';');
        std::string_view part = rest.substr(0, semicolon);
        while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
        // For "a=1; shredder_admin=x" the first part is passed over, the space is stripped and "x"
        // is returned. The first match wins.
        if (part.rfind(prefix, 0) == 0) return std::string(part.substr(prefix.size()));
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
    return std::nullopt;
}

}  // namespace server
