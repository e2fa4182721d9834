#pragma once
// The shared random generator (seedable, deterministic for one seed).

#include "engine/core/math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 12345) : generator_(seed) {}
    void seed(uint64_t seed) { generator_.seed(seed); }

    // Uniform in [0, 1].
    float value();
    // Float in the inclusive range [min, max].
    float range(float min, float max);
    // Integer in the half-open range [min, max); min when max <= min.
    int range(int min, int max);
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Vector2 insideUnitCircle();
    Quaternion rotation();

private:
    std::mt19937_64 generator_;
};

}  // namespace engine
