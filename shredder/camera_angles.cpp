/*
 * Moves the main camera between the viewpoints and ends the first-play tutorial. CycleCamera picks
 * the next child and starts a position tween and a rotation tween through
 * MoveCameraToCurrentAngle. Both carry the number of their move, and raising move_ makes them
 * harmless without having to cancel them. The tray and the tutorial react as soon as the button is
 * pressed, not when the camera arrives.
 */
#include "shredder/camera_angles.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "foundation/lerper.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <string>

namespace ShredderGame {

namespace {
bool isCloseUp(const engine::Transform& viewpoint) {
    // Case-sensitive and matched anywhere in the name: "SideZoom2" is a close-up, "zoom" is not.
    return viewpoint.gameObject().name().find("Zoom") != std::string::npos;
}
}  // namespace

void CameraAngles::start() {
    if (transform().childCount() == 0) {
        engine::log::error("CameraAngles " + gameObject().path() + ": no viewpoints");
        return;
    }
    currentAngle = engine::Ref<engine::Transform>(&transform().getChild(index));
    // Zero seconds, so the scene opens at the first viewpoint instead of gliding there.
    MoveCameraToCurrentAngle(0);
}

void CameraAngles::MoveCameraToCurrentAngle(float overrideTime) {
    auto* camera = engine::Camera::main(engine());
    if (!camera || !currentAngle) return;
    moving = true;
    const float duration = overrideTime >= 0 ? overrideTime : time;
    engine::Ref<engine::Transform> view(&camera->transform());
    engine::Ref<CameraAngles> self = this->self<CameraAngles>();
    // If move 4 is running and StopMoving raises move_ to 5, the callbacks of move 4 fail the
    // comparison from then on.
    const int move = ++move_;
    // The tweens run on the shared tween host: they write only while this move is the cycler's
    // current one, so a stopped or destroyed cycler no longer steers the camera.
    auto current = [self, move] { return self && self->move_ == move; };
    // Handed to both tweens, so it may run twice, which does no harm. The check keeps an old
    // move's end from clearing the flag of a newer one.
    auto arrived = [self, current] {
        if (current()) self->moving = false;
    };
    Tools::Lerper::LerpVector3(
        view->position(), currentAngle->position(), duration,
        [view, current](engine::Vector3 p) {
            if (view && current()) view->setPosition(p);
        },
        arrived, smooth);
    Tools::Lerper::LerpQuaternion(
        view->rotation(), currentAngle->rotation(), duration,
        [view, current](engine::Quaternion q) {
            if (view && current()) view->setRotation(q);
        },
        arrived, smooth);
}

void CameraAngles::StopMoving() {
    // The outdated tweens can no longer clear the flag through arrived, so it has to be cleared
    // here.
    ++move_;
    moving = false;
}

void CameraAngles::onDestroy() { StopMoving(); }

void CameraAngles::CycleCamera() {
    if (moving || transform().childCount() == 0) return;
    index = index + 1;
    // With three viewpoints the index runs 0, 1, 2 and back to 0.
    if (index == transform().childCount()) index = 0;
    currentAngle = engine::Ref<engine::Transform>(&transform().getChild(index));
    MoveCameraToCurrentAngle(-1);
    const bool closeUp = isCloseUp(*currentAngle);
    if (TouchUI::instance) {
        if (closeUp) TouchUI::instance->Hide();
        else TouchUI::instance->Show();
    }
    auto* prefs = engine().service<engine::PreferenceStore>();
    // Only the key's presence counts, not its value. Without a preference store the tutorial is
    // not ended here.
    if (!closeUp && prefs && !prefs->hasKey(Tutorial::kDoneKey)) {
        endTutorial();
        prefs->setInt(Tutorial::kDoneKey, 1);
    }
}

void CameraAngles::endTutorial() {
    if (TouchUI::instance) TouchUI::instance->ToggleSoftLock(false);
    TutorialEnded.invoke(*this);
    startSequence(ShowTutorialPopupDelayed(kTutorialPopupDelay));
}

// Owned by this cycler, so the message is lost with the environment.
engine::Sequence CameraAngles::ShowTutorialPopupDelayed(float delay) {
    // The wait starts at the tutorial's end, so later camera moves neither delay nor repeat the
    // message.
    co_await engine::waitSeconds(delay);
    TutorialMessageDue.invoke(*this);
}

}  // namespace ShredderGame
