#include "server/connection_limits.h"

namespace server {

ConnectionLimits::ConnectionLimits(size_t maxTotal, size_t maxPerAddress)
    : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}

ConnectionLimits::Slot::~Slot() {
    if (limits_) limits_->release(address_);
}

std::optional<ConnectionLimits::Slot> ConnectionLimits::admit(const std::string& address, std::string& why) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (total_ >= maxTotal_) {
        why = "the server holds its most connections (" + std::to_string(maxTotal_) + ")";
        return std::nullopt;
    }
    size_t& mine = perAddress_[address];
    if (mine >= maxPerAddress_) {
        why = "this address holds its most connections (" + std::to_string(maxPerAddress_) + ")";
        return std::nullopt;
    }
    ++mine;
    ++total_;
    return Slot(*this, address);
}

size_t ConnectionLimits::open() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return total_;
}

void ConnectionLimits::release(const std::string& address) {
    std::lock_guard<std::mutex> lock(mutex_);
    --total_;
    auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second == 0) perAddress_.erase(it);
}

}  // namespace server
