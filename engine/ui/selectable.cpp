/*
 * Keeps a control's tint in step with its state. The pointer handlers change just the pressed flag
 * and the selected object; update() then works out the state afresh, so a change made elsewhere,
 * such as a canvas group being switched, shows without a notification. currentTint_ carries the
 * fade from one update to the next.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

Selectable::Selectable() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // The walk starts at the control's own object, so a group beside it counts too; a disabled
    // group is passed over.
    for (const SceneObject* o = object(); o; o = o->parent())
        if (auto group = o->getComponent<CanvasGroup>(); group && group->enabled() && !group->interactable) return false;
    return true;
}

void Selectable::awake() {
    if (!targetGraphic.isSet()) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { applyTint(true); }

void Selectable::onDisable() {
    // Without this a control disabled in mid-press would come back pressed.
    pressed_ = false;
    if (targetGraphic) targetGraphic->setTint(Color::white());
}

Color Selectable::stateColor() const {
    Color c = normalColor;
    // The order is the precedence: disabled beats pressed, and pressed beats selected.
    if (!isInteractable()) c = disabledColor;
    else if (pressed_) c = pressedColor;
    else if (auto* events = EventSystem::current(engine()); events && events->currentSelectedGameObject().get() == object())
        c = selectedColor;
    return c * colorMultiplier;
}

void Selectable::applyTint(bool instant) {
    const Color target = stateColor();
    if (instant || fadeDuration <= 0) {
        currentTint_ = target;
    } else {
        // Move towards the state's colour so that a full change takes fadeDuration.
        const float step = engine().time().unscaledDeltaTime() / fadeDuration;
        // The step is per channel: a fade of 0.1 s and a frame of 0.02 s give 0.2, so 1 to 0.784
        // takes two updates.
        auto toward = [step](float from, float to) { return moveTowards(from, to, step); };
        currentTint_ = {toward(currentTint_.r, target.r), toward(currentTint_.g, target.g), toward(currentTint_.b, target.b),
                        toward(currentTint_.a, target.a)};
    }
    if (targetGraphic) targetGraphic->setTint(currentTint_);
}

void Selectable::update() { applyTint(false); }

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    if (auto* events = EventSystem::current(engine())) events->setSelectedGameObject(gameObjectRef());
}

void Selectable::onPointerUp(PointerEventData&) { pressed_ = false; }

}  // namespace engine
