/*
 * Runs one thread per client, each posting its prepared request over its own connection and
 * waiting for the answer before sending the next. Requests are built up front on the calling
 * thread, and each thread writes only to its own tally, so the hot loop needs no locks. After all
 * threads are joined, the tallies are merged into totals, failure causes and latency percentiles.
 */
#include "bench/server/load_generator.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace server_bench {

LoadResult runLoad(int port, int clients, std::chrono::duration<double> duration,
                   const std::function<LoadRequest(int client)>& requestFor) {
    struct ClientTally {
        int64_t sent = 0;
        int64_t accepted = 0;
        std::vector<double> latenciesMs;
        std::map<std::string, int64_t> failures;
    };
    // Sized before any thread starts and not resized afterwards, so the references the threads
    // hold stay valid.
    std::vector<ClientTally> tallies(static_cast<size_t>(clients));
    std::vector<LoadRequest> requests;
    for (int i = 0; i < clients; ++i) requests.push_back(requestFor(i));

    auto start = std::chrono::steady_clock::now();
    auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(duration);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // i is captured by value because the loop goes on changing it; the other captures are
        // references, which the join below keeps alive long enough.
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            const LoadRequest& request = requests[static_cast<size_t>(i)];
            ClientTally& tally = tallies[static_cast<size_t>(i)];
            tally.latenciesMs.reserve(1 << 16);
            // The deadline is checked only between requests, so one in flight may finish after it.
            while (std::chrono::steady_clock::now() < end) {
                auto sentAt = std::chrono::steady_clock::now();
                httplib::Result result = client.Post(request.path.c_str(), request.headers, request.body,
                                                     "application/json");
                auto answeredAt = std::chrono::steady_clock::now();
                ++tally.sent;
                // Called for failed requests too, so the predicate must cope with an empty result.
                // It runs after answeredAt and adds nothing to the latency.
                if (request.accepted(result)) ++tally.accepted;
                else if (!result) ++tally.failures["network: " + httplib::to_string(result.error())];
                else ++tally.failures["status " + std::to_string(result->status)];
                tally.latenciesMs.push_back(std::chrono::duration<double, std::milli>(answeredAt - sentAt).count());
            }
        });
    }
    for (std::thread& t : threads) t.join();

    LoadResult result;
    // Measured after the joins, so the rate is divided by the time really spent, including late
    // answers.
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (const ClientTally& tally : tallies) {
        result.sent += tally.sent;
        result.accepted += tally.accepted;
        for (const auto& [cause, count] : tally.failures) result.failures[cause] += count;
        all.insert(all.end(), tally.latenciesMs.begin(), tally.latenciesMs.end());
    }
    if (!all.empty()) {
        auto percentile = [&](double p) {
            // For 10 samples, p = 0.50 gives index 5, the sixth smallest; the min keeps the index
            // inside the vector.
            size_t index = std::min(all.size() - 1, static_cast<size_t>(p * static_cast<double>(all.size())));
            std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(index), all.end());
            return all[index];
        };
        result.p50Ms = percentile(0.50);
        result.p99Ms = percentile(0.99);
    }
    return result;
}

}  // namespace server_bench
