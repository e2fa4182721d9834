/*
 * Counts requests, rejections and durations in memory and writes them out as Prometheus text. The
 * HTTP service records from its worker threads while the metrics route reads, so each public
 * method takes the same mutex and the text is one consistent snapshot. The counts start at zero
 * with each new object.
 */
#include "server/metrics.h"

#include <sstream>

namespace server {

void Metrics::recordRequest(const std::string& endpoint, int status, double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[{endpoint, status}];
    Histogram& histogram = latency_[endpoint];
    // Buckets are cumulative, as Prometheus expects: 0.003 s adds to the 0.005 bucket and to every
    // larger one. A request of 3 s fits none and shows only in count, which is exported as the
    // +Inf bucket.
    for (size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i]) ++histogram.buckets[i];
    }
    ++histogram.count;
    histogram.sum += seconds;
}

void Metrics::recordRejection(RejectReason reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++rejections_[reason];
}

int64_t Metrics::requests(const std::string& endpoint, int status) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // find() and not operator[], so asking about an unseen pair adds no entry; it reads as 0.
    auto it = requests_.find({endpoint, status});
    return it == requests_.end() ? 0 : it->second;
}

int64_t Metrics::rejections(RejectReason reason) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = rejections_.find(reason);
    return it == rejections_.end() ? 0 : it->second;
}

std::string Metrics::prometheusText() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::ostringstream out;
    // The default of six digits would blur a growing sum: 12345.678 would print as 12345.7 and
    // small additions would vanish.
    out.precision(12);
    out << "# HELP shredder_requests_total HTTP requests by endpoint and status.\n"
        << "# TYPE shredder_requests_total counter\n";
    for (const auto& [key, count] : requests_) {
        out << "shredder_requests_total{endpoint=\"" << key.first << "\",status=\"" << key.second << "\"} " << count
            << "\n";
    }
    out << "# HELP shredder_rejections_total Requests turned away, by reason.\n"
        << "# TYPE shredder_rejections_total counter\n";
    for (const auto& [reason, count] : rejections_) {
        out << "shredder_rejections_total{reason=\"" << reasonName(reason) << "\"} " << count << "\n";
    }
    out << "# HELP shredder_request_duration_seconds Time from routing to the answer.\n"
        << "# TYPE shredder_request_duration_seconds histogram\n";
    // The +Inf bucket and _count must agree, so both are written from histogram.count.
    for (const auto& [endpoint, histogram] : latency_) {
        for (size_t i = 0; i < kBuckets.size(); ++i) {
            out << "shredder_request_duration_seconds_bucket{endpoint=\"" << endpoint << "\",le=\"" << kBuckets[i]
                << "\"} " << histogram.buckets[i] << "\n";
        }
        out << "shredder_request_duration_seconds_bucket{endpoint=\"" << endpoint << "\",le=\"+Inf\"} "
            << histogram.count << "\n"
            << "shredder_request_duration_seconds_sum{endpoint=\"" << endpoint << "\"} " << histogram.sum << "\n"
            << "shredder_request_duration_seconds_count{endpoint=\"" << endpoint << "\"} " << histogram.count << "\n";
    }
    return out.str();
}

}  // namespace server
