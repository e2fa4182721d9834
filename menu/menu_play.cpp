// How the menu follows play: the tutorial on the first play, the rating prompt after a set play
// time, its own items while a level runs, the offer of the next level when the balance reaches
// its price, and the tray's pause while a dialog is open. The shredder game raises the events;
// the live menu (`instance`) answers them.
#include "menu/menu.h"

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/platform/preference_store.h"
#include "foundation/app_data.h"
#include "menu/confetti_burst.h"
#include "menu/level_button.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "shredder/breakable.h"
#include "shredder/audio_manager.h"
#include "shredder/camera_angles.h"
#include "shredder/environment.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <limits>
#include <memory>
#include <type_traits>

namespace ShredderGame {

void Menu::followPlay() {
    std::weak_ptr<engine::Object> weak = weak_from_this();
    // The listener reaches this menu only while it is the live one.
    auto follow = [&]<class... Args>(engine::Event<Args...>& event,
                                     std::type_identity_t<std::function<void(Menu&, Args...)>> handler) {
        const int id = event.addListener([weak, handler](Args... args) {
            auto object = weak.lock();
            auto* menu = static_cast<Menu*>(object.get());
            if (menu && Menu::instance && Menu::instance.get() == menu) handler(*menu, args...);
        });
        unfollow_.push_back([&event, id] { event.removeListener(id); });
    };
    follow(Environment::Started, &Menu::environmentStarted);
    follow(Environment::Playing, &Menu::environmentPlaying);
    follow(Environment::TearingDown, &Menu::environmentTearingDown);
    follow(CameraAngles::TutorialEnded, &Menu::tutorialEnded);
    follow(CameraAngles::TutorialMessageDue, &Menu::tutorialMessageDue);
    follow(Breakable::FirstBroken, &Menu::itemFirstBroken);
    follow(AppData::CoinsEarned, &Menu::coinsEarned);
    follow(TouchUI::PickRequested, [](Menu& menu, TouchUI::PickRequest& request) {
        if (menu.popupOpen()) request.blocked = true;
    });
}

void Menu::onDestroy() {
    for (auto& unfollow : unfollow_) unfollow();
    unfollow_.clear();
}

void Menu::setAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects)
        if (object) object->setActive(active);
}

// On the first play the tutorial level becomes level -1 and the tutorial begins; later plays
// put the tutorial away. The environment keeps the level it is played for.
void Menu::environmentStarted(Environment& environment) {
    if (tutorial) {
        if (Tutorial::completed(engine())) {
            tutorial->gameObject().setActive(false);
        } else {
            currentLevel = -1;
            tutorial->Begin();
        }
    }
    environment.setLevel(currentLevel);
}

// The rating prompt opens once per rating dialog, after its seconds of uninterrupted play in
// one environment, unless the player has rated already.
void Menu::environmentPlaying(Environment& environment) {
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (prefs && prefs->hasKey(RateUs::kRateKey)) return;
    if (!rateUs) return;
    if (environment.secondsPlayed() >= double(rateUs->secondsOfPlay)) {
        rateUs->secondsOfPlay = std::numeric_limits<float>::infinity();
        rateUs->OpenStars();
    }
}

void Menu::environmentTearingDown(Environment&) {
    setAllActive(menuItems, true);
    setAllActive(gameItems, false);
    // A level started next in this frame holds its environment again before anything is freed.
    for (auto& environment : environments) environment.release();
    tutorialEnv.release();
}

void Menu::tutorialEnded(CameraAngles&) {
    if (tutorial) tutorial->Finish();
    if (rateUs) rateUs->gameObject().setActive(false);
}

// Confirming makes the back button usable again and returns to the menu (the tutorial records
// no level statistic); the menu's own teardown also brings the level buttons up to date.
void Menu::tutorialMessageDue(CameraAngles&) {
    if (!popup) return;
    engine::Ref<Popup> dialog = popup;
    auto confirm = [dialog] {
        Menu* current = Menu::instance ? Menu::instance.get() : nullptr;
        if (current && current->tutorial && current->tutorial->backButton)
            current->tutorial->backButton->interactable = true;
        if (current) current->DestroyEnvironment();
        else if (Environment::instance) Environment::instance->DestroyEnvironment();
        if (dialog) dialog->ClosePopup();
    };
    popup->ShowPopup("Tutorial Done",
                     "These are items you will unlock throughout the game.\nNow go and shred to unlock them all!",
                     "Go and shred!", "", confirm, nullptr, nullptr);
}

void Menu::itemFirstBroken(Breakable&) {
    if (tutorial) tutorial->ItemBroken();
}

// A payout during play offers the next level when all of these hold, tested in this order: the
// last level is not unlocked yet, no offer is pending, a level is being played and the balance
// covers the next level's price.
void Menu::coinsEarned() {
    const int count = int(levelButtons.size());
    const int unlocked = AppData::UnlockedLevelIndex();
    if (unlocked == count - 1) return;
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (prefs && prefs->getInt(kPopupShownKey, 0) == 1) return;
    if (!Environment::instance) return;
    if (unlocked >= count || unlocked < 0) return;
    const auto& next = levelButtons[size_t(unlocked + 1)];
    if (!next || AppData::Coins() < next->coinsRequired) return;
    if (celebration) celebration->Burst();
    if (AudioManager::instance) AudioManager::instance->PlayCheer();
    NotifyUnlock();
}

}  // namespace ShredderGame
