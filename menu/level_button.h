#pragma once
// A level button of the menu. Only what the shredder's payout reads lives here so far; the
// menu's own work completes it.

#include "engine/core/component.h"

namespace ShredderGame {

class LevelButton : public engine::Component {
public:
    int levelIndex = 0;
    int coinsRequired = 0;

    LevelButton() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
};

}  // namespace ShredderGame
