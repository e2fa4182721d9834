#pragma once
// Access to the dashboard with the admin token from the configuration. A browser presents the
// token once ("?token=..."), is given a signed session cookie and is sent on without the token in
// its address; tools may send "Authorization: Bearer <token>" instead. The cookie holds an expiry
// time and an HMAC-SHA256 of it under the token, so every instance that shares the configuration
// accepts it and nothing is kept on the server.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class AdminAccess {
public:
    static constexpr const char* kCookieName = "shredder_admin";
    static constexpr int64_t kSessionSeconds = 8 * 3600;

    explicit AdminAccess(std::string token);

    bool enabled() const { return !token_.empty(); }
    // Constant-time comparison with the configured token.
    bool tokenMatches(std::string_view candidate) const;
    bool bearerMatches(const std::string* authorizationHeader) const;

    // A cookie value valid until now + kSessionSeconds.
    std::string issueSession(int64_t now) const;
    bool sessionValid(std::string_view cookieValue, int64_t now) const;
    // The value of our cookie in a "Cookie" header.
    static std::optional<std::string> cookieFrom(const std::string* cookieHeader);

private:
    std::string signature(int64_t expiry) const;

    std::string token_;
};

}  // namespace server
