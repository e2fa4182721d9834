#include "menu/register_menu_types.h"

#include "engine/core/reflection.h"
#include "menu/level_button.h"
#include "menu/menu.h"
#include "menu/rate_us.h"
#include "shredder/tutorial.h"

namespace ShredderGame {

void registerMenuTypes(engine::TypeRegistry& registry) {
    registry.add<LevelButton>("LevelButton")
        .field("levelIndex", &LevelButton::levelIndex)
        .field("coinsRequired", &LevelButton::coinsRequired);
    registry.add<RateUs>("RateUs").field("secondsOfPlay", &RateUs::secondsOfPlay).operation("OpenStars", &RateUs::OpenStars);
    registry.add<Menu>("Menu")
        .field("menuItems", &Menu::menuItems)
        .field("gameItems", &Menu::gameItems)
        .field("tutorial", &Menu::tutorial)
        .field("levelButtons", &Menu::levelButtons)
        .field("rateUs", &Menu::rateUs)
        .field("currentLevel", &Menu::currentLevel)
        .operation("NotifyUnlock", &Menu::NotifyUnlock);
}

}  // namespace ShredderGame
