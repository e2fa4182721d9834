#pragma once
// Slows down guessing of the admin token, per client address: after a few wrong tokens each
// further one locks the address out for twice as long as the last (up to a ceiling), and while
// it is locked out no token is checked at all, not even the right one. A right token clears the
// address's record.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

class LoginThrottle {
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr int64_t kFirstLockoutSeconds = 1;
    static constexpr int64_t kLongestLockoutSeconds = 15 * 60;

    // Seconds until `address` may try again; 0 when it may now. `now` in Unix seconds.
    int64_t lockedFor(const std::string& address, int64_t now) const;
    void recordFailure(const std::string& address, int64_t now);
    void recordSuccess(const std::string& address);

private:
    struct Record {
        int failures = 0;
        int64_t lockedUntil = 0;
        int64_t lastFailure = 0;
    };
    // Keeps the table small: records idle for longer than the longest lockout go.
    void prune(int64_t now);

    static constexpr size_t kPruneAbove = 10000;
    mutable std::mutex mutex_;
    std::map<std::string, Record> records_;
};

}  // namespace server
