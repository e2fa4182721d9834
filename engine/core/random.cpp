/*
 * Draws numbers, points and rotations from one generator whose state advances with every draw; the
 * point functions redraw until a candidate fits, so they use a varying number of draws.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

float Random::value() {
    // 24 random bits give every float step in [0, 1] including both ends.
    uint32_t bits = uint32_t(generator_() >> 40);
    return float(bits) / float((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence the minus one; 64-bit bounds keep that
    // subtraction from overflowing.
    std::uniform_int_distribution<int64_t> d(min, int64_t(max) - 1);
    return int(d(generator_));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = p.magnitude();
        // Rejects points too near the centre, whose division would magnify rounding error.
        if (m > 1e-4f) return p / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    Quaternion q{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
    return q.normalized();
}

}  // namespace engine
