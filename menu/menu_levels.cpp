// Level selection and unlocking: the level buttons' states, starting a level or the tutorial,
// buying the next level from the menu or from the offer during play, and leaving a level.
#include "menu/menu.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/renderer.h"
#include "engine/ui/animator.h"
#include "engine/ui/event_system.h"
#include "foundation/app_data.h"
#include "localization/localization_manager.h"
#include "menu/level_button.h"
#include "menu/popup.h"
#include "shredder/camera_angles.h"
#include "shredder/environment.h"
#include "shredder/shredder.h"
#include "shredder/touch_ui.h"

namespace ShredderGame {

namespace {

std::string lookUp(const std::string& key) { return LocalizationManager::LookUp(key); }

bool arabic() { return LocalizationManager::LanguageName == "Arabic"; }

void setPopupShown(engine::Engine& engine, int value) {
    if (auto* prefs = engine.service<engine::PreferenceStore>()) prefs->setInt(Menu::kPopupShownKey, value);
}

// Both ends are inclusive: a range of 4 to 7 holds 7 but not 8. An unset entry holds nothing.
bool holds(const engine::TemplateRef<Environment>& environment, int level) {
    return environment && environment->minLevel <= level && level <= environment->maxLevel;
}

// The environment whose level range holds `level`; unset when none does. Entry level / 4 is read
// first, as the list is laid out; the others only when that entry does not hold the level.
engine::Ref<Environment> environmentOf(const std::vector<engine::TemplateRef<Environment>>& environments, int level) {
    // Level 6 gives entry 1, which serves levels 4 to 7. A negative level gets an index past the
    // end, so the direct read is skipped and the whole list is searched.
    const size_t expected = level >= 0 ? size_t(level) / 4 : environments.size();
    if (expected < environments.size() && holds(environments[expected], level)) return environments[expected].get();
    for (size_t i = 0; i < environments.size(); ++i)
        if (i != expected && holds(environments[i], level)) return environments[i].get();
    return {};
}

}  // namespace

// Derives each button's state afresh from the unlocked index and the coins, so it must run again
// after either changes. With level 2 unlocked, buttons 0 to 2 become active, button 3 is upcoming,
// or unlocked if its price is covered, and button 4 onwards stay locked.
void Menu::SetupLevelButtons() {
    for (const auto& button : levelButtons) {
        if (!button) continue;
        const int unlocked = AppData::UnlockedLevelIndex();
        if (button->levelIndex <= unlocked) {
            button->Activate();
            continue;
        }
        button->Lock();
        // Widened to 64 bits because the unlocked index may be the largest int when everything is
        // unlocked, and adding 1 would overflow.
        if (int64_t(button->levelIndex) == int64_t(unlocked) + 1) {
            button->Upcoming();
            if (AppData::Coins() >= button->coinsRequired) button->Unlock();
        }
    }
}

// Finds the level button behind the control selected in the event system. Without
// `searchAncestors` the component must sit on the selected object itself; with it, a control
// nested inside the button works too. Returns null when there is no event system, no selection or
// no such component.
LevelButton* Menu::pressedLevelButton(bool searchAncestors) const {
    auto* events = engine::EventSystem::current(engine());
    auto selected = events ? events->currentSelectedGameObject() : engine::Ref<engine::SceneObject>();
    if (!selected) return nullptr;
    auto button = searchAncestors ? selected->getComponentInParent<LevelButton>() : selected->getComponent<LevelButton>();
    return button.get();
}

// Resolves the button first, so a bad index or selection leaves the menu as it was. The argument
// is a position in the list, but the environment and the level started come from the button's own
// `levelIndex`, so the two must agree.
void Menu::LoadShredder(int levelIndex) {
    LevelButton* button = nullptr;
    if (levelIndex == -1) {
        button = pressedLevelButton(false);
        if (!button) return engine::log::error("Menu.LoadShredder: the control just pressed is no level button");
    } else if (levelIndex >= 0 && size_t(levelIndex) < levelButtons.size() && levelButtons[size_t(levelIndex)]) {
        button = levelButtons[size_t(levelIndex)].get();
    } else {
        return engine::log::error(engine::format("Menu.LoadShredder: no level button {0}", levelIndex));
    }
    // The environment is looked up after the menu has been switched to play.
    setAllActive(menuItems, false);
    setAllActive(gameItems, true);
    const engine::Ref<Environment> environment = environmentOf(environments, button->levelIndex);
    if (!environment)
        return engine::log::error(engine::format("Menu.LoadShredder: no environment for level {0}", button->levelIndex));
    startLevel(*button, environment);
}

// The tutorial has no button of its own: it borrows the drum speed and level index of the fourth
// one, but uses its own environment.
void Menu::LoadTutorial() {
    if (levelButtons.size() < 4 || !levelButtons[3])
        return engine::log::error("Menu.LoadTutorial: the tutorial needs the fourth level button");
    setAllActive(menuItems, false);
    setAllActive(gameItems, true);
    if (!tutorialEnv) return engine::log::error("Menu.LoadTutorial: no tutorial environment");
    startLevel(*levelButtons[3], tutorialEnv.get());
}

// Places a copy of the template where the template itself stands and fits it to the button's
// level. The template must be set, as it is dereferenced at once; both callers check before
// calling.
void Menu::startLevel(LevelButton& button, const engine::Ref<Environment>& environmentTemplate) {
    const engine::Transform& placement = environmentTemplate->transform();
    auto copy = engine().instantiate(environmentTemplate->gameObjectRef(), placement.position(), placement.rotation());
    // If the copy failed or holds no shredder, this setup is skipped, but the touch UI and the
    // current level are still set.
    if (auto machine = copy ? copy->getComponentInChildren<Shredder>() : engine::Ref<Shredder>()) {
        machine->revolutionsPerMinute = button.revolutionsPerMinute;
        if (machine->body)
            if (auto material = machine->body->material()) material->setInt("_ShredderColor", button.levelIndex);
        // The drum has its own material, so it needs the level index separately from the body.
        if (machine->drumMaterial) machine->drumMaterial->setInt("_ShredderColor", button.levelIndex);
    }
    if (TouchUI::instance) TouchUI::instance->Init(button.levelIndex);
    // Written last, so code run by the copying or by Init() above still sees the previous level
    // unless it sets the value itself.
    currentLevel = button.levelIndex;
}

// Offers a level from the menu. For -1 the ancestors are searched as well, since the pressed
// control may be a child of the level button.
void Menu::ActivateLevel(int levelIndex) {
    LevelButton* button = nullptr;
    if (levelIndex == -1) button = pressedLevelButton(true);
    else if (levelIndex >= 0 && size_t(levelIndex) < levelButtons.size()) button = levelButtons[size_t(levelIndex)].get();
    if (!button) return engine::log::error(engine::format("Menu.ActivateLevel: no level button {0}", levelIndex));
    if (!popup) return engine::log::error("Menu.ActivateLevel: no popup");

    const std::string price = std::to_string(button->coinsRequired);
    std::string message;
    if (arabic()) {
        // The Arabic text leads with the converted price and leaves the level number out.
        message = LocalizationManager::ConvertNumber(price) + lookUp(" for ") + lookUp("Unlock");
    } else {
        // Levels are numbered from 0 in code and from 1 for the player: index 4 is shown as level
        // 5.
        message = lookUp("Would you like to upgrade to level ") + std::to_string(button->levelIndex + 1) +
                  lookUp(" for ") + price;
    }
    const int level = button->levelIndex;
    // No environment is torn down here, unlike in NotifyUnlock(), because this offer is made from
    // the menu.
    offerLevel("Upgrade Level", PopupText::Composed(message), "Sure!", level, button->coinsRequired, [](Menu& menu, int bought) {
        menu.LoadShredder(bought);
    });
}

// Offers the level after the last unlocked one during play. With 20 buttons and level 19 unlocked,
// the following index is 20, so this logs an error and makes no offer.
void Menu::NotifyUnlock() {
    const int64_t following = int64_t(AppData::UnlockedLevelIndex()) + 1;  // everything unlocked: past the end
    if (following < 0 || uint64_t(following) >= levelButtons.size() || !levelButtons[size_t(following)])
        return engine::log::error(engine::format("Menu.NotifyUnlock: no level button {0}", following));
    const int next = int(following);
    const int price = levelButtons[size_t(next)]->coinsRequired;
    // Goes back to 0 only in buyLevel(); "Not now" leaves it at 1.
    setPopupShown(engine(), 1);
    if (!popup) return engine::log::error("Menu.NotifyUnlock: no popup");

    const std::string key = "Congratulations! You've unlocked the next level! Would you like to move to level ";
    std::string message;
    if (arabic()) {
        message = LocalizationManager::ConvertNumber(std::to_string(price)) + " " + lookUp(key);
    } else {
        // Index 5 at a price of 800 puts 6 and 800 into the text, which ends in a question mark.
        message = lookUp(key) + std::to_string(next + 1) + lookUp(" for ") + std::to_string(price) + "?";
    }
    offerLevel("Level Unlocked", PopupText::Composed(message), "Go!", next, price, [](Menu& menu, int bought) {
        // The old environment must go first: DestroyEnvironment() acts on whatever
        // `Environment::instance` holds, which after loading could be the new level.
        menu.DestroyEnvironment();
        menu.LoadShredder(bought);
    });
}

// The offer both ways of buying make: "Not now" only closes the dialog; confirming pays, unlocks
// the level, clears the pending offer, refreshes the buttons, closes the dialog and goes on with
// `then`.
void Menu::offerLevel(const std::string& title, const PopupText& message, const std::string& confirmLabel,
                      int levelIndex, int price, std::function<void(Menu&, int)> then) {
    // The callbacks run later, when the menu or the dialog may be gone, so each holds a reference
    // and tests it. The popup itself must be set; both callers check it.
    auto menu = self<Menu>();
    auto dialog = popup;
    popup->ShowPopup(
        title, message, confirmLabel, "Not now",
        [menu, levelIndex, price, then] {
            if (!menu) return;
            menu->buyLevel(levelIndex, price);
            // Runs after the purchase, so the level is already unlocked and the dialog already
            // told to close when loading begins.
            then(*menu, levelIndex);
        },
        [dialog] {
            if (dialog) dialog->ClosePopup();
        },
        nullptr);
}

// Coins and unlocked index must both be written before the buttons are refreshed, since their
// states derive from these. Buying level 4 for 100 with 120 coins leaves 20; button 4 turns active
// and button 5 is unlocked only if it costs 20 or less.
void Menu::buyLevel(int levelIndex, int price) {
    AppData::SetCoins(AppData::Coins() - price);
    AppData::SetUnlockedLevelIndex(levelIndex);
    setPopupShown(engine(), 0);
    SetupLevelButtons();
    if (popup) popup->ClosePopup();
}

void Menu::DestroyEnvironment() {
    if (Environment::instance) Environment::instance->DestroyEnvironment();
    // Coins may have changed during play, so the next level's button may now be affordable. The
    // refresh runs even when no environment was live.
    SetupLevelButtons();
}

void Menu::CycleCamera() {
    if (Environment::instance && Environment::instance->cameraAngles) Environment::instance->cameraAngles->CycleCamera();
}

void Menu::ToggleDropDown() {
    auto* events = engine::EventSystem::current(engine());
    auto selected = events ? events->currentSelectedGameObject() : engine::Ref<engine::SceneObject>();
    if (!selected) return;
    // Searches upwards from the pressed control, so one handler can serve any control placed under
    // an animated object.
    if (auto animator = selected->getComponentInParent<engine::Animator>()) animator->SetTrigger("Toggle");
}

}  // namespace ShredderGame
