#pragma once
// The spiral game's entry in the main menu: shows the next spiral level out of the table's
// size, or the endless mode's high score once every level is finished, and enters the spiral
// scene, introducing it with the menu's popup until the player has once chosen to play.

#include "engine/core/component.h"

#include <vector>

class LocalizedNumber;

namespace Gyrelle {

class HelixLevels;

class HelixLoader : public engine::Component {
public:
    static constexpr const char* kOpenedKey = "HelixOpened";

    engine::Ref<HelixLevels> levels;
    std::vector<engine::Ref<engine::SceneObject>> levelObjects;
    std::vector<engine::Ref<engine::SceneObject>> infiniteObjects;
    engine::Ref<LocalizedNumber> levelValue;
    engine::Ref<LocalizedNumber> totalLevelValue;
    engine::Ref<LocalizedNumber> scoreValue;

    HelixLoader() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void start() override;
    void LoadGyrelle();
};

}  // namespace Gyrelle
