#pragma once
// Caps on open connections, overall and per client address. A slot is taken when a connection is
// accepted and given back when it closes.

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace server {

class ConnectionLimits {
public:
    ConnectionLimits(size_t maxTotal, size_t maxPerAddress);

    // Gives the slot back when destroyed.
    class Slot {
    public:
        Slot(ConnectionLimits& limits, std::string address) : limits_(&limits), address_(std::move(address)) {}
        Slot(Slot&& other) noexcept : limits_(other.limits_), address_(std::move(other.address_)) {
            other.limits_ = nullptr;
        }
        Slot& operator=(Slot&&) = delete;
        ~Slot();

    private:
        ConnectionLimits* limits_;
        std::string address_;
    };

    // A slot, or nothing with `why` set ("too many connections", "too many connections from ...").
    std::optional<Slot> admit(const std::string& address, std::string& why);
    size_t open() const;

private:
    void release(const std::string& address);

    size_t maxTotal_;
    size_t maxPerAddress_;
    mutable std::mutex mutex_;
    size_t total_ = 0;
    std::map<std::string, size_t> perAddress_;
};

}  // namespace server
