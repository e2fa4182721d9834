#pragma once
// Request counts, rejections and a latency histogram, written in the Prometheus text format.

#include "server/rejection.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

class Metrics {
public:
    // `endpoint` is a route name ("stats", "settings", ...) or "other", never a raw path.
    void recordRequest(const std::string& endpoint, int status, double seconds);
    void recordRejection(RejectReason reason);

    std::string prometheusText() const;

    int64_t requests(const std::string& endpoint, int status) const;
    int64_t rejections(RejectReason reason) const;

private:
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
    struct Histogram {
        std::array<int64_t, kBuckets.size()> buckets{};
        int64_t count = 0;
        double sum = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, int64_t> requests_;
    std::map<RejectReason, int64_t> rejections_;
    std::map<std::string, Histogram> latency_;
};

}  // namespace server
