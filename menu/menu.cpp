#include "menu/menu.h"

#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"

namespace ShredderGame {

void Menu::NotifyUnlock() {
    ++unlockOffers_;
    if (auto* prefs = engine().service<engine::PreferenceStore>()) prefs->setInt("PopupShown", 1);
}

}  // namespace ShredderGame
