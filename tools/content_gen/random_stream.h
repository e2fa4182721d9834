#pragma once
// A small deterministic random stream (SplitMix64). The standard distributions differ between
// library versions; generated content must not.

#include <cstdint>
#include <string_view>

namespace content {

class RandomStream {
public:
    explicit RandomStream(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [0, n).
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }

private:
    uint64_t state_;
};

// Stable seed from a name (FNV-1a).
inline uint64_t seedFromName(std::string_view name, uint64_t salt = 0) {
    uint64_t h = 1469598103934665603ull ^ salt;
    for (char c : name) {
        h ^= uint8_t(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace content
