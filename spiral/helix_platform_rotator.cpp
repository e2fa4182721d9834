/*
 * Works out each frame's swing angle from the game clock: a triangle wave gives the phase, an
 * easing curve shapes it, and the result is added to the orientation found at start.
 */
#include "spiral/helix_platform_rotator.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "spiral/gyrelle.h"

#include <cmath>

namespace Gyrelle {

// The floor keeps this right for negative x too: -0.5 and 1.5 both give 0.5.
float HelixPlatformRotator::pingPong(float x) { return 1 - std::fabs((x - 2 * std::floor(x / 2)) - 1); }

float HelixPlatformRotator::smoothStep(float a, float b, float p) {
    p = engine::clamp01(p);
    return a + (b - a) * (3 * p * p - 2 * p * p * p);
}

void HelixPlatformRotator::start() {
    float y = transform().localEulerAngles().y;
    if (y < 0) y += 360;
    // Nearest integer, halves to even (the default rounding mode).
    initialY_ = std::nearbyint(y);
    multiplier_ = angle / 30;
}

void HelixPlatformRotator::update() {
    auto tower = Gyrelle::instance(engine());
    if (!tower) return;
    if (!tower->gameActive) {
        timeOffset_ += engine().time().deltaTime();
        return;
    }
    const float t = float(engine().time().time());
    // Dividing by the amplitude in sections gives small and large swings the same average speed:
    // at 90 degrees and a platformRotateSpeed of 30, one sweep takes 3 seconds.
    const float x = ((t - timeOffset_) / multiplier_) * (tower->platformRotateSpeed / 30);
    currentAngle_ = smoothStep(0, angle, pingPong(x));
    transform().setLocalEulerAngles({0, initialY_ + currentAngle_, 0});
}

}  // namespace Gyrelle
