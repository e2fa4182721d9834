/*
 * Moves the main camera between the child transforms of this object. CycleCamera picks the next
 * viewpoint, MoveCameraToCurrentAngle starts two parallel interpolations for position and
 * rotation, and the moving flag blocks further presses until they report arrival. The viewpoint
 * also decides whether the tray is shown, and the first wide view reached by cycling closes the
 * tutorial, which leads through a delayed popup to the teardown of the environment.
 */
#include "shredder/camera_angles.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "foundation/lerper.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "shredder/environment.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <string>

namespace ShredderGame {

namespace {
constexpr const char* kTutorialDoneKey = "TutorialDone";

// The match is case-sensitive and may sit anywhere in the name, so renaming a viewpoint can change
// both the tray's behaviour and the end of the tutorial.
bool isCloseUp(const engine::Transform& viewpoint) {
    return viewpoint.gameObject().name().find("Zoom") != std::string::npos;
}
}  // namespace

void CameraAngles::start() {
    if (transform().childCount() == 0) {
        engine::log::error("CameraAngles " + gameObject().path() + ": no viewpoints");
        return;
    }
    currentAngle = engine::Ref<engine::Transform>(&transform().getChild(index));
    // A duration of 0 is an explicit override, not a request for the default, which needs a
    // negative value. This call bypasses CycleCamera, so the opening view neither touches the tray
    // nor ends the tutorial.
    MoveCameraToCurrentAngle(0);
}

void CameraAngles::MoveCameraToCurrentAngle(float overrideTime) {
    auto* camera = engine::Camera::main(engine());
    if (!camera || !currentAngle) return;
    moving = true;
    const float duration = overrideTime >= 0 ? overrideTime : time;
    engine::Ref<engine::Transform> view(&camera->transform());
    // The callbacks may run after the camera or this component is gone, so they hold references
    // and test them before use.
    engine::Ref<CameraAngles> self = this->self<CameraAngles>();
    auto arrived = [self] {
        if (self) self->moving = false;
    };
    // Both interpolations get the same duration and the same arrival callback; clearing the flag
    // twice is harmless.
    Tools::Lerper::LerpVector3(
        view->position(), currentAngle->position(), duration,
        [view](engine::Vector3 p) {
            if (view) view->setPosition(p);
        },
        arrived, smooth);
    Tools::Lerper::LerpQuaternion(
        view->rotation(), currentAngle->rotation(), duration,
        [view](engine::Quaternion q) {
            if (view) view->setRotation(q);
        },
        arrived, smooth);
}

void CameraAngles::CycleCamera() {
    if (moving || transform().childCount() == 0) return;
    index = index + 1;
    // With three viewpoints the index runs 0, 1, 2 and then back to 0.
    if (index == transform().childCount()) index = 0;
    currentAngle = engine::Ref<engine::Transform>(&transform().getChild(index));
    MoveCameraToCurrentAngle(-1);
    const bool closeUp = isCloseUp(*currentAngle);
    if (TouchUI::instance) {
        if (closeUp) TouchUI::instance->Hide();
        else TouchUI::instance->Show();
    }
    auto* prefs = engine().service<engine::PreferenceStore>();
    // The stored key makes this happen once: later wide views find it and skip the block. Without
    // a preference store the tutorial is not ended here.
    if (!closeUp && prefs && !prefs->hasKey(kTutorialDoneKey)) {
        endTutorial();
        prefs->setInt(kTutorialDoneKey, 1);
    }
}

void CameraAngles::endTutorial() {
    if (TouchUI::instance) TouchUI::instance->ToggleSoftLock(false);
    Menu* menu = Menu::instance ? Menu::instance.get() : nullptr;
    if (menu && menu->tutorial) {
        Tutorial& tutorial = *menu->tutorial;
        if (tutorial.camButton) tutorial.camButton->interactable = true;
        // The back button stays off until the popup is confirmed, so the player cannot leave by it
        // during the delay.
        if (tutorial.backButton) tutorial.backButton->interactable = false;
        tutorial.gameObject().setActive(false);
    }
    if (menu && menu->rateUs) menu->rateUs->gameObject().setActive(false);
    startSequence(ShowTutorialPopupDelayed(kTutorialPopupDelay));
}

engine::Sequence CameraAngles::ShowTutorialPopupDelayed(float delay) {
    co_await engine::waitSeconds(delay);
    // The menu is looked up after the wait, since it may have gone or changed in the meantime.
    Menu* menu = Menu::instance ? Menu::instance.get() : nullptr;
    if (!menu || !menu->popup) co_return;
    engine::Ref<Popup> popup = menu->popup;
    auto confirm = [popup] {
        Menu* current = Menu::instance ? Menu::instance.get() : nullptr;
        // This has to be undone here because endTutorial switched the button off.
        if (current && current->tutorial && current->tutorial->backButton)
            current->tutorial->backButton->interactable = true;
        // The menu's teardown also brings the level buttons up to date with the coins earned.
        if (current) current->DestroyEnvironment();
        else if (Environment::instance) Environment::instance->DestroyEnvironment();
        if (popup) popup->ClosePopup();
    };
    popup->ShowPopup("Tutorial Done",
                     "These are items you will unlock throughout the game.\nNow go and shred to unlock them all!",
                     "Go and shred!", "", confirm, nullptr, nullptr);
}

}  // namespace ShredderGame
