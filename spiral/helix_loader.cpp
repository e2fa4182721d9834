/*
 * Fills the spiral game's menu entry and opens its scene. At start the stored level, a 0-based
 * index, is compared with the table's size to choose which of two groups of objects is shown.
 * Entering the game later loads the scene at once if the opened key exists, and otherwise goes
 * through the menu's popup.
 */
#include "spiral/helix_loader.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/preference_store.h"
#include "localization/localized_number.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "spiral/helix_game.h"
#include "spiral/helix_levels.h"
#include "spiral/helix_stored_number.h"

#include <string>

namespace Gyrelle {

namespace {

void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->setActive(active);
}

void show(const engine::Ref<LocalizedNumber>& number, int32_t value) {
    if (number) number->UpdateValue(std::to_string(value));
}

}  // namespace

void HelixLoader::start() {
    int32_t a = 0, h = 0;
    // A value that cannot be read leaves its variable at 0, like a game not yet played.
    if (StoredNumber level = ReadStoredNumber(engine(), HelixGame::kLevelKey); level.readable()) a = level.value;
    if (StoredNumber score = ReadStoredNumber(engine(), HelixGame::kHighscoreKey); score.readable()) h = score.value;
    const int32_t n = levels ? levels->levelCount() : 0;
    // With 32 rows, a stored 4 shows level 5 of 32 and a stored 32 shows the high score. Without a
    // table n is 0, so a stored 0 takes the endless branch too.
    if (a < n) {
        setAll(levelObjects, true);
        setAll(infiniteObjects, false);
        show(levelValue, (a < 0 ? 0 : a) + 1);
        show(totalLevelValue, n);
    } else {
        setAll(levelObjects, false);
        setAll(infiniteObjects, true);
        show(scoreValue, h);
    }
}

void HelixLoader::LoadGyrelle() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (prefs && prefs->hasKey(kOpenedKey)) {
        engine().loadScene(HelixGame::kSpiralScene);
        return;
    }
    auto menu = ShredderGame::Menu::instance;
    if (!menu || !menu->popup) {
        engine::log::error("HelixLoader.LoadGyrelle: no menu popup for the introduction");
        return;
    }
    ShredderGame::Popup& popup = *menu->popup;
    popup.ShowPopup(
        "Spindrel",
        "For a chance to unlock all the shredder levels, you can attempt to pass 32 levels of Spindrel. Good luck!",
        "Go play!", std::string("Nevermind"),
        [this] {
            // Set only by this button, so declining brings the introduction up again next time.
            if (auto* store = engine().service<engine::PreferenceStore>()) store->setInt(kOpenedKey, 1);
            engine().loadScene(HelixGame::kSpiralScene);
        },
        [&popup] { popup.ClosePopup(); }, {});
}

}  // namespace Gyrelle
