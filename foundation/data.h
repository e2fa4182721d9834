#pragma once
// The player's progress in the shredder game.

#include "engine/core/record.h"

#include <cstdint>
#include <tuple>

namespace ShredderGame {

struct Data {
    int32_t unlockedLevelIndex = 0;
    int32_t coins = 0;

    static constexpr auto fields() {
        return std::make_tuple(engine::field("unlockedLevelIndex", &Data::unlockedLevelIndex),
                               engine::field("coins", &Data::coins));
    }
};

// Every shredder level unlocked (written by the spiral mini-game's last win).
inline constexpr int32_t kAllLevelsUnlocked = 2147483647;

}  // namespace ShredderGame
