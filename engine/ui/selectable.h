#pragma once
// Base of the controls (button, dropdown, text input): the interactable flag and the colour
// tint of the target graphic by state (normal, pressed, selected, disabled), faded over
// `fadeDuration`. A press on an interactable control makes it the selected object.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public SelectHandler {
public:
    Selectable();

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    // Interactable, and no canvas group above forbids interaction.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

protected:
    Color stateColor() const;
    void applyTint(bool instant);

    bool pressed_ = false;
    Color currentTint_ = Color::white();
};

}  // namespace engine
