#pragma once
// The main menu and level launcher of "Main". Each load of the scene runs its entry steps: the
// wake-up counts the load under the day's key, fixes 60 frames per second and reads the
// language; the enable step lays out the level buttons and opens the tutorial level on a first
// run; the start step records the store and debug switches, applies the kill switches (the
// 100th load of a day blocks this version for good), wires the language list and asks the
// remote settings whether this version is locked. Level selection, buying levels and leaving a
// level live on the same component (menu_levels.cpp), and so do its answers to the shredder
// game's events: the tutorial, the rating prompt, its items during play and the next-level offer
// (menu_play.cpp).

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/template_ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Dropdown;
class Engine;
}  // namespace engine

namespace ShredderGame {

class Breakable;
class CameraAngles;
class ConfettiBurst;
class Environment;
class LevelButton;
class Popup;
struct PopupText;
class RateUs;
class Tutorial;

class Menu : public engine::Component {
public:
    // The live menu; every other part of the game reaches the menu through it.
    static inline engine::Ref<Menu> instance;

    std::string storeSource;
    bool isDebug = false;
    engine::Ref<engine::Dropdown> dropDown;
    engine::Ref<engine::SceneObject> settings;
    engine::Ref<Popup> popup;
    engine::Ref<RateUs> rateUs;
    engine::Ref<Tutorial> tutorial;
    // Played with the cheer when a payout makes the next level affordable during play.
    engine::Ref<ConfettiBurst> celebration;
    std::vector<engine::Ref<engine::SceneObject>> menuItems;
    std::vector<engine::Ref<engine::SceneObject>> gameItems;
    // Level environments are read from their templates when a level first needs them.
    engine::TemplateRef<Environment> tutorialEnv;
    // Entry k serves the levels 4k to 4k+3.
    std::vector<engine::TemplateRef<Environment>> environments;
    // One per level, in level order (position i holds level i).
    std::vector<engine::Ref<LevelButton>> levelButtons;
    // True while the English/Arabic toggle stands on English.
    bool languageEn = true;
    // The level being played; -1 during the tutorial.
    int currentLevel = 0;

    Menu();
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    // True while the popup dialog or the rating dialog is open.
    bool popupOpen() const;

    void trackNumberOfAppOpensPerDay();
    void setStoreUsingAndVariables();
    void checkIfEnabledForDebug();
    // The remote-settings completion handler; it acts on the values held now, whatever its
    // arguments say.
    void RemoteSettingsUpdateCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

    void ToggleSettings();
    void ToggleSettingsClose();
    void ToggleChangeLange();

    // Level selection and unlocking (menu_levels.cpp). -1 as a level index means the level of
    // the control just pressed.
    void SetupLevelButtons();
    void LoadTutorial();
    void LoadShredder(int levelIndex);
    void ActivateLevel(int levelIndex);
    void NotifyUnlock();
    void DestroyEnvironment();
    void CycleCamera();
    void ToggleDropDown();

    // "open_count_" + local date "yyyy/MM/dd" + "_" + version.
    static std::string openCountKey(engine::Engine& engine);
    // "block_forever_" + version.
    static std::string blockKey(engine::Engine& engine);
    // "store" + "_version_is_locked_" + version.
    static std::string remoteLockKey(engine::Engine& engine);
    static constexpr int kLoadsPerDayLimit = 100;

    // Preference keys: the build's store, the debug switch (1 or 0), and the pending unlock
    // offer during play (1 from the moment it is shown until a level is bought).
    static constexpr const char* kStoreKey = "store";
    static constexpr const char* kDebugKey = "is_debug";
    static constexpr const char* kPopupShownKey = "PopupShown";

private:
    // How the live menu follows play (menu_play.cpp): the events of the environments, the
    // camera cyclers, the items, the tray and the progress holder, followed from the wake-up
    // until this menu is destroyed.
    void followPlay();
    void environmentStarted(Environment& environment);
    void environmentPlaying(Environment& environment);
    void environmentTearingDown(Environment& environment);
    void tutorialEnded(CameraAngles& angles);
    void tutorialMessageDue(CameraAngles& angles);
    void itemFirstBroken(Breakable& item);
    void coinsEarned();
    static void setAllActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool active);
    std::vector<std::function<void()>> unfollow_;

    // The remote lock for whichever menu subscribed: sends the game to "CrashScene" while the
    // remote value for this store and version is true.
    static void applyRemoteLock(engine::Engine& engine);
    void startLevel(LevelButton& button, const engine::Ref<Environment>& environmentTemplate);
    void offerLevel(const std::string& title, const PopupText& message, const std::string& confirmLabel,
                    int levelIndex, int price, std::function<void(Menu&, int)> then);
    void buyLevel(int levelIndex, int price);
    LevelButton* pressedLevelButton(bool searchAncestors) const;
};

}  // namespace ShredderGame
