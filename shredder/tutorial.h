#pragma once
// The guided first play: an animated hand (this object) demonstrates a drag on a tray entry,
// again and again, then a tap on the camera button with a "tap" caption; meanwhile the camera
// and back buttons are gated. Its progression is here; the game tells it when to move on: the
// first environment's start begins it, the first breaks of items advance it, the camera's move
// past the last close-up finishes it.
//
// The hand may sit in a screen-overlay canvas, so that it draws above the tray's 3D models:
// it is then placed where its target shows on the screen.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"

#include <cstdint>
#include <functional>

namespace engine {
class Engine;
}

namespace ShredderGame {

class Tutorial : public engine::Component {
public:
    enum class State : int32_t { None = 0, Drag = 1, Tap = 2 };

    State state = State::None;
    engine::Ref<engine::Animator> animator;
    // Unset: the tray's content container.
    engine::Ref<engine::Transform> objectParent;
    engine::Ref<engine::Button> camButton;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::SceneObject> tapText;
    int objectIndex = 1;

    // Present (integer 1) once the tutorial has been completed; it never runs again.
    static constexpr const char* kDoneKey = "TutorialDone";
    static bool completed(engine::Engine& engine);

    Tutorial() { wantsUpdate_ = wantsFixedUpdate_ = false; }
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // Start or continue the drag demonstration on entry `objectIndex` of `objectParent`.
    void DragObject();
    // Start or continue the tap demonstration on the camera button; soft-locks the tray and
    // ends the drag loop at its next cycle.
    void TapShredder();

    // The first play begins: the hand shows up and demonstrates the drag; the camera and back
    // buttons are locked.
    void Begin();
    // An item broke for the first time: the hand moves on to the next entry, and after the
    // second entry it demonstrates the tap on the camera button, which it unlocks. Nothing once
    // the tutorial has been completed.
    void ItemBroken();
    // The player has changed the viewpoint after the tap demonstration: the camera button stays
    // usable, the back button locked until the closing message is confirmed, the hand goes.
    void Finish();

    float pressSeconds() const { return pressLength; }
    float releaseSeconds() const { return releaseLength; }

private:
    void Press(std::function<void()> then);
    void Release(std::function<void()> then);
    engine::Sequence holdPressed(bool pressed, float seconds, std::function<void()> then);
    void moveHandTo(const engine::Transform& target);
    void placeHandOn(const engine::Transform& target);
    engine::Transform* entries() const;

    float pressLength = 0;
    float releaseLength = 0;
    bool killDrag = false;
    bool killTap = false;
    engine::Ref<engine::Transform> target_;  // what the hand points at in this cycle
};

}  // namespace ShredderGame
