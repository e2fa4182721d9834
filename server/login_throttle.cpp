/*
 * Keeps a failure count and lockout end per address under one mutex; callers ask lockedFor before
 * checking a token and report the outcome afterwards.
 */
#include "server/login_throttle.h"

#include <algorithm>

namespace server {

int64_t LoginThrottle::lockedFor(const std::string& address, int64_t now) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = records_.find(address);
    if (it == records_.end()) return 0;
    return std::max<int64_t>(0, it->second.lockedUntil - now);
}

void LoginThrottle::recordFailure(const std::string& address, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Pruning comes before the lookup below, so it cannot remove the record being updated.
    if (records_.size() > kPruneAbove) prune(now);
    Record& record = records_[address];
    record.failures += 1;
    record.lastFailure = now;
    int beyond = record.failures - kFreeAttempts;
    if (beyond > 0) {
        // The sixth failure locks for 1 second, the seventh for 2, and the sixteenth for 1024, cut
        // to 900. Capping the shift at 20 prevents overflow.
        int64_t lockout = kFirstLockoutSeconds << std::min(beyond - 1, 20);
        record.lockedUntil = now + std::min(lockout, kLongestLockoutSeconds);
    }
}

void LoginThrottle::recordSuccess(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.erase(address);
}

void LoginThrottle::prune(int64_t now) {
    for (auto it = records_.begin(); it != records_.end();) {
        if (now - it->second.lastFailure > kLongestLockoutSeconds && it->second.lockedUntil <= now) {
            it = records_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace server
