#pragma once
// The main menu: what the shredder game reads of it (the items shown in the menu and during
// play, the tutorial, the level being played, the level buttons, the rating dialog) and the
// unlock offer.

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

#include <vector>

namespace ShredderGame {

class LevelButton;
class RateUs;
class Tutorial;

class Menu : public engine::Component {
public:
    static inline engine::Ref<Menu> instance;

    std::vector<engine::Ref<engine::SceneObject>> menuItems;
    std::vector<engine::Ref<engine::SceneObject>> gameItems;
    engine::Ref<Tutorial> tutorial;
    std::vector<engine::Ref<LevelButton>> levelButtons;
    engine::Ref<RateUs> rateUs;
    // The level being played; -1 during the tutorial.
    int currentLevel = 0;

    Menu() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override { instance = self<Menu>(); }

    // Offers the unlock of the next level (the popup dialog).
    void NotifyUnlock();
    int unlockOffers() const { return unlockOffers_; }

private:
    int unlockOffers_ = 0;
};

}  // namespace ShredderGame
