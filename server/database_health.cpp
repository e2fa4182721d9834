#include "server/database_health.h"

namespace server {

DatabaseHealth::DatabaseHealth(Connect connect, std::chrono::milliseconds interval,
                               std::chrono::milliseconds staleAfter)
    : connect_(std::move(connect)),
      interval_(interval),
      staleAfter_(staleAfter) {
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
    if (!lastProblem_.empty()) return {false, lastProblem_};
    if (checking_) {
        auto waited = std::chrono::steady_clock::now() - checkStarted_;
        if (waited > staleAfter_) {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(waited).count();
            return {false, "no answer for " + std::to_string(ms) + " ms"};
        }
    }
    return {};
}

void DatabaseHealth::checkLoop() {
    std::unique_ptr<SqlConnection> connection;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        checking_ = true;
        checkStarted_ = std::chrono::steady_clock::now();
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
        checking_ = false;
        lastProblem_ = problem;
        wake_.wait_for(lock, interval_, [this] { return stopping_; });
    }
}

}  // namespace server
