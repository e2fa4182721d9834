#include "server/connection_pool.h"

#include <algorithm>

namespace server {

ConnectionPool::ConnectionPool(Connect connect, size_t size, std::chrono::milliseconds waitLimit)
    : connect_(std::move(connect)), waitLimit_(waitLimit) {
    for (size_t i = 0; i < std::max<size_t>(size, 1); ++i) idle_.push_back(connect_());
}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
    : pool_(&pool), connection_(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    // A moved-from lease holds no connection and returns nothing.
    if (connection_) pool_->release(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!available_.wait_for(lock, waitLimit_, [&] { return !idle_.empty() || missing_ > 0; })) {
        throw StorageError("no database connection came free within " + std::to_string(waitLimit_.count()) + " ms");
    }
    if (!idle_.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    --missing_;
    lock.unlock();
    try {
        return Lease(*this, connect_());
    } catch (...) {
        lock.lock();
        ++missing_;
        available_.notify_one();
        throw;
    }
}

void ConnectionPool::release(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (connection->healthy()) idle_.push_back(std::move(connection));
    else ++missing_;
    available_.notify_one();
}

}  // namespace server
