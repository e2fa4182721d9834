#pragma once
// Swings a bad piece back and forth about the tower's axis, from its placed orientation to
// `angle` degrees and back, easing at both ends. The phase follows the game clock, less the time
// spent paused, so a paused swing resumes where it stopped.

#include "engine/core/component.h"

namespace Gyrelle {

class HelixPlatformRotator : public engine::Component {
public:
    float angle = 0;  // swing amplitude in degrees, set by the platform generator

    HelixPlatformRotator() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void start() override;
    void update() override;

    float currentAngle() const { return currentAngle_; }
    float timeOffset() const { return timeOffset_; }

    // 0 -> 1 over one unit and back over the next.
    static float pingPong(float x);
    // a + (b - a)(3p^2 - 2p^3), p clamped to [0, 1].
    static float smoothStep(float a, float b, float p);

private:
    float initialY_ = 0;
    float currentAngle_ = 0;
    float multiplier_ = 0;
    float timeOffset_ = 0;
};

}  // namespace Gyrelle
