#pragma once
// One level of the menu's grid: the level's parameters (price, drum speed), its picture and
// labels, and the four states the menu gives it. Every state operation sets all six state
// elements, so the state applied last is the state shown:
//
//   state        halo    price   lock    mask      cover's top inset   button
//   Lock()       hidden  hidden  shown   disabled  0                   not interactable
//   Upcoming()   hidden  shown   shown   disabled  0                   not interactable
//   Unlock()     shown   shown   hidden  enabled   0                   not interactable
//   Activate()   hidden  hidden  hidden  disabled  topOffset           interactable

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

#include <string>

namespace ShredderGame {

class LevelButton : public engine::Component {
public:
    // Top inset of the lock cover in the active state, canvas units.
    static inline float topOffset = 120;

    engine::Ref<engine::Sprite> sprite;
    int coinsRequired = 100;
    int levelIndex = 0;
    float revolutionsPerMinute = 10;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::RectTransform> lockRect;
    engine::Ref<engine::UiImage> lockMask;
    engine::Ref<engine::SceneObject> lockButton;
    engine::Ref<engine::SceneObject> price;
    engine::Ref<engine::SceneObject> halo;
    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> revolutionsPerMinuteText;

    LevelButton() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    // Shows the picture and writes the number, price and speed once.
    void awake() override;

    void Lock();
    void Upcoming();
    void Unlock();
    void Activate();

    // A drum speed in its shortest general decimal form (10, 12.5).
    static std::string speedText(float revolutionsPerMinute);

private:
    void show(bool haloShown, bool priceShown, bool lockShown, bool maskEnabled, float coverTop, bool interactable);
};

}  // namespace ShredderGame
