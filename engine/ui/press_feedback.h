#pragma once
// Press feedback for any pressable UI element: while a pointer holds it the element shrinks to
// `pressedScale`; on release it springs back past its size and settles at 1. Shake() jolts it
// sideways for `shakeTime` seconds (a refusal, such as a press on something locked). Both act on
// the element's own scale and rotation only, so its layout is untouched. A press on a control
// (Selectable) of the same element that is not interactable shakes it instead of shrinking it
// and fires onRefused. Bounce() makes the element hop and swing about its pivot for
// `bounceTime` seconds (a padlock answering a refused press on its tile).
//
//   auto feedback = tile->addComponent<engine::PressFeedback>();
//   feedback->Shake();
//   feedback->onRefused.addListener([lock] { lock->Bounce(); });

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class PressFeedback : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    PressFeedback() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    float pressedScale = 0.92f;
    // Fraction of the way to the target covered per 1/60 s.
    float follow = 0.35f;
    float shakeTime = 0.4f;
    float shakeDegrees = 9;
    float bounceTime = 0.5f;
    float bounceScale = 1.35f;
    float bounceDegrees = 18;
    Event<> onRefused;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDisable() override;
    void update() override;

    void Shake();
    // Does nothing while the element is inactive, so a hidden element does not bounce later.
    void Bounce();

    bool isHeld() const { return held_; }
    bool isShaking() const { return shakeLeft_ > 0; }
    bool isBouncing() const { return bounceLeft_ > 0; }

private:
    bool held_ = false;
    float scale_ = 1;
    float velocity_ = 0;
    float shakeLeft_ = 0;
    float bounceLeft_ = 0;
    bool wasMoving_ = false;
};

}  // namespace engine
