/*
 * Runs the hand that demonstrates the first play. DragObject and TapShredder are loops built from
 * callbacks: each sets the hand's target, then starts Press, whose follow-up starts Release, whose
 * follow-up calls the same method again. A loop is stopped by a flag that its next cycle consumes,
 * not by cancelling the sequence. Between cycles lateUpdate keeps the hand on its target, while
 * Begin, ItemBroken and Finish move the progression on from outside.
 */
#include "shredder/tutorial.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "shredder/touch_ui.h"

namespace ShredderGame {

namespace {
constexpr const char* kPressClip = "Press";
constexpr const char* kPressedParameter = "Pressed";

// In a screen-overlay canvas world units are screen pixels.
bool onOverlay(const engine::Transform& t) {
    auto canvas = t.getComponentInParent<engine::Canvas>();
    return canvas && canvas->rootCanvas().renderMode == engine::RenderMode::ScreenSpaceOverlay;
}
}  // namespace

bool Tutorial::completed(engine::Engine& engine) {
    // Only the key's presence counts, not its value. Without a preference store the answer is
    // false, which is why ItemBroken tests for the store separately.
    auto* prefs = engine.service<engine::PreferenceStore>();
    return prefs && prefs->hasKey(kDoneKey);
}

void Tutorial::awake() {
    if (!animator) return;
    for (const auto& clip : animator->clips()) {
        if (!clip) continue;
        // Any clip not named "Press" sets the release length, so with several of them the last one
        // counts. Both lengths stay 0 without an animator.
        if (clip->name == kPressClip) pressLength = clip->length;
        else releaseLength = clip->length;
    }
}

void Tutorial::onEnable() {
    if (tapText) tapText->setActive(true);
}

void Tutorial::onDisable() {
    if (tapText) tapText->setActive(false);
    target_ = {};
}

void Tutorial::lateUpdate() {
    // Runs in the late update so that the hand follows movement made during this frame's updates.
    if (target_) placeHandOn(*target_);
}

void Tutorial::DragObject() {
    if (killDrag) {
        killDrag = false;
        return;
    }
    state = State::Drag;
    if (tapText) tapText->setActive(false);
    engine::Transform* parent = entries();
    // Looked up anew in each cycle, so a raised objectIndex moves the hand at the next cycle. An
    // index out of range only logs a warning and the loop goes on.
    if (parent && objectIndex >= 0 && objectIndex < parent->childCount()) {
        moveHandTo(parent->getChild(objectIndex));
    } else {
        engine::log::warning(engine::format("Tutorial: the tray has no entry {0} to point at", objectIndex));
    }
    Press([this] { Release([this] { DragObject(); }); });
}

void Tutorial::TapShredder() {
    if (killTap) {
        killTap = false;
        return;
    }
    state = State::Tap;
    if (tapText) tapText->setActive(true);
    if (TouchUI::instance) TouchUI::instance->ToggleSoftLock(true);
    // The drag cycle under way still runs to its end; DragObject then finds the flag, clears it
    // and does not start another.
    killDrag = true;
    if (camButton) moveHandTo(camButton->transform());
    Press([this] { Release([this] { TapShredder(); }); });
}

void Tutorial::Begin() {
    // Activation comes first because onEnable shows the tap caption, which DragObject then hides.
    gameObject().setActive(true);
    DragObject();
    if (camButton) camButton->interactable = false;
    if (backButton) backButton->interactable = false;
}

void Tutorial::ItemBroken() {
    if (!engine().service<engine::PreferenceStore>() || completed(engine())) return;
    // The index starts at 1, so the first break raises it to 2 and the second goes on to the tap
    // demonstration.
    if (objectIndex < 2) {
        ++objectIndex;
        return;
    }
    // Further breaks must not start a second tap loop beside the running one.
    if (state != State::Tap) TapShredder();
    if (camButton) camButton->interactable = true;
    if (backButton) backButton->interactable = false;
}

void Tutorial::Finish() {
    if (camButton) camButton->interactable = true;
    if (backButton) backButton->interactable = false;
    gameObject().setActive(false);
}

void Tutorial::Press(std::function<void()> then) { startSequence(holdPressed(true, pressLength, std::move(then))); }

void Tutorial::Release(std::function<void()> then) {
    startSequence(holdPressed(false, releaseLength, std::move(then)));
}

// The follow-up runs from inside this sequence's last step; the sequence ends right after it.
engine::Sequence Tutorial::holdPressed(bool pressed, float seconds, std::function<void()> then) {
    // The follow-up is a by-value parameter, so it lives in the coroutine's frame and survives the
    // wait below.
    if (animator) animator->setBool(kPressedParameter, pressed);
    co_await engine::waitSeconds(seconds);
    if (then) then();
}

// The hand stays on its target for the cycle, also while the tray slides or scrolls.
void Tutorial::moveHandTo(const engine::Transform& target) {
    target_ = engine::Ref<engine::Transform>(const_cast<engine::Transform*>(&target));
    placeHandOn(target);
}

// The target's place as this frame's layout puts it (a tray entry filled this frame has not
// been laid out yet).
void Tutorial::placeHandOn(const engine::Transform& target) {
    if (auto* ui = engine::UiSystem::of(engine())) ui->layoutCanvases();
    engine::Vector3 position = target.position();
    if (onOverlay(transform())) {
        auto* camera = engine::Camera::main(engine());
        // Conversion is needed only when the hand is on an overlay and its target is not. Two
        // overlay objects already share pixel units, and a hand outside an overlay takes the world
        // position as it is.
        if (!onOverlay(target) && camera) position = camera->worldToScreenPoint(position);
        position.z = 0;
    }
    transform().setPosition(position);
}

engine::Transform* Tutorial::entries() const {
    if (objectParent) return objectParent.get();
    return TouchUI::instance ? &TouchUI::instance->transform() : nullptr;
}

}  // namespace ShredderGame
