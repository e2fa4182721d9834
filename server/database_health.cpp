#include "server/database_health.h"

namespace server {

DatabaseHealth::DatabaseHealth(Connect connect, std::chrono::milliseconds interval,
                               std::chrono::milliseconds staleAfter)
    : connect_(std::move(connect)),
      interval_(interval),
      staleAfter_(staleAfter),
      lastSuccess_(std::chrono::steady_clock::now()) {
    if (connect_) thread_ = std::thread([this] { checkLoop(); });
}

DatabaseHealth::~DatabaseHealth() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

DatabaseHealth::State DatabaseHealth::state() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!connect_) return {};
    auto silent = std::chrono::steady_clock::now() - lastSuccess_;
    if (silent <= staleAfter_) return {};
    std::string why = lastProblem_.empty() ? "no answer for " +
                                                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(silent).count()) +
                                                 " ms"
                                           : lastProblem_;
    return {false, why};
}

void DatabaseHealth::checkLoop() {
    std::unique_ptr<SqlConnection> connection;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        lock.unlock();
        std::string problem;
        try {
            if (!connection || !connection->healthy()) connection = connect_();
            connection->query("SELECT 1");
        } catch (const StorageError& error) {
            problem = error.what();
            connection.reset();
        }
        lock.lock();
        if (problem.empty()) {
            lastSuccess_ = std::chrono::steady_clock::now();
            lastProblem_.clear();
        } else {
            lastProblem_ = problem;
        }
        wake_.wait_for(lock, interval_, [this] { return stopping_; });
    }
}

}  // namespace server
