#include "engine/ui/press_feedback.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"

#include <cmath>

namespace engine {

void PressFeedback::onPointerDown(PointerEventData&) {
    auto control = getComponent<Selectable>();
    if (control && !control->isInteractable()) {
        Shake();
        onRefused.invoke();
    } else {
        held_ = true;
    }
}

void PressFeedback::onPointerUp(PointerEventData&) { held_ = false; }

void PressFeedback::onDisable() {
    held_ = false;
    scale_ = 1;
    velocity_ = 0;
    shakeLeft_ = 0;
    bounceLeft_ = 0;
    wasMoving_ = false;
    transform().setLocalScale({1, 1, 1});
    transform().setLocalRotation(Quaternion::identity());
}

void PressFeedback::Shake() { shakeLeft_ = shakeTime; }

void PressFeedback::Bounce() {
    if (isActiveAndEnabled()) bounceLeft_ = bounceTime;
}

void PressFeedback::update() {
    const float dt = engine().time().deltaTime();
    if (held_) {
        // Straight down to the pressed size.
        scale_ += (pressedScale - scale_) * std::min(1.0f, follow * dt * 60);
        velocity_ = 0;
    } else if (scale_ != 1 || velocity_ != 0) {
        // A stiff, lightly damped spring: one overshoot past 1, then rest. Stepped at 1/120 s
        // at most so that slow frames cannot make it diverge; a very long frame ends it.
        const float stiffness = 900, damping = 22, step = 1.0f / 120;
        const int steps = int(std::ceil(dt / step));
        if (steps > 60) scale_ = 1, velocity_ = 0;
        for (int i = 0; i < steps && steps <= 60; ++i) {
            const float h = dt / float(steps);
            velocity_ += ((1 - scale_) * stiffness - velocity_ * damping) * h;
            scale_ += velocity_ * h;
        }
        if (std::abs(scale_ - 1) < 0.001f && std::abs(velocity_) < 0.01f) scale_ = 1, velocity_ = 0;
    }
    float degrees = 0;
    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        const float k = shakeLeft_ / shakeTime;
        degrees = shakeDegrees * k * std::sin((1 - k) * shakeTime * 2 * 3.14159265f * 9);
    }
    float hop = 1;
    if (bounceLeft_ > 0) {
        // A quick swell, then a swing that dies away.
        bounceLeft_ = std::max(0.0f, bounceLeft_ - dt);
        const float u = 1 - bounceLeft_ / bounceTime, pi = 3.14159265f;
        if (u < 0.4f) hop = 1 + (bounceScale - 1) * std::sin(pi * u / 0.4f);
        degrees += bounceDegrees * (1 - u) * std::sin(u * 2 * pi * 3);
    }
    // At rest it leaves the transform alone, so other animations of the element keep working.
    const bool moving = held_ || scale_ != 1 || degrees != 0 || hop != 1;
    if (!moving && !wasMoving_) return;
    wasMoving_ = moving;
    transform().setLocalScale({scale_ * hop, scale_ * hop, 1});
    transform().setLocalRotation(Quaternion::euler(0, 0, degrees));
}

}  // namespace engine
