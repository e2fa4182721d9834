/*
 * Runs each menu test on an engine of its own and builds the objects under test in code, so that
 * no shipped scene is needed. SetUp registers the game types, starts the runtime and adds an event
 * system; TearDown stops the engine and clears what would outlive it. The static instances are
 * such leftovers, so they are reset whenever an engine is given up. A test calls makeProgress
 * before makeMenu, because the menu reads the balance and unlocked level as it wakes. The builders
 * assemble objects while inactive and activate them last, when their references are set.
 */
#pragma once
// Fixture of the menu tests: the runtime fixture (tests/support/runtime_fixture.h) over a
// temporary content folder, without physics and audio, on a fixed device (version 1.0.0,
// 440 dpi) and a 1080 x 1920 screen, with the game's types; remote settings have no server
// (they answer from their cache file). Builders for a menu with level buttons, environment
// templates and a popup dialog.

#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "foundation/app_data.h"
#include "game/register_game_types.h"
#include "localization/localization_manager.h"
#include "menu/gdpr_compliance.h"
#include "menu/level_button.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "shredder/environment.h"
#include "shredder/shredder.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace menutest {

using namespace engine;
using namespace ShredderGame;

constexpr float kFrame = 1.0f / 60;

// 2025-12-23 12:00 UTC.
inline UtcTime fixedStart() { return UtcTime(std::chrono::milliseconds(1766491200000LL)); }

// Binary mode keeps the bytes as they are, line ends included. A file that can't be opened gives
// an empty string, not an error.
inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A derived fixture that overrides configure, SetUp or TearDown has to call the version here too:
// first in configure and SetUp, so that its own settings win, and last in TearDown.
class MenuTest : public testsupport::RuntimeTest {
protected:
    void configure(RuntimeOptions& options) override {
        options.services.physics = false;
        options.services.audio = false;
        options.device->uniqueIdentifier = "menu-test-device";
        options.device->screen.dpi = 440;
        options.clockStart = fixedStart();
        options.window.width = 1080;
        options.window.height = 1920;
    }

    void SetUp() override {
        registerGameTypes();
        // Localization state is shared between engines, so it is reset before each test as well as
        // after, whatever ran earlier in the process.
        LocalizationManager::ResetSharedState();
        RuntimeTest::SetUp();
        // Stub scenes go into a test's own content folder. A fixture that runs on the built
        // content, as the play view test does, keeps the real "Main" scene it loads.
        if (options().contentFolder != testsupport::builtContent())
            for (const char* scene : {"CrashScene", "Main"})
                writeContent(std::string("scenes/") + scene + ".json", R"({"objects": [{"name": "Stub"}]})");
        wake();
    }

    void TearDown() override {
        // The engine stops while the fixture's folders and options still stand, and the base class
        // cleans up after that.
        destroyEngine();
        RuntimeTest::TearDown();
        LocalizationManager::ResetSharedState();
    }

    // A new engine over the same data folder, as when the game is started again.
    void createEngine(UtcTime start = fixedStart(), int utcOffsetMinutes = 0) {
        // The options are changed before restart(), which starts the next engine from them. Call
        // destroyEngine first, since nothing here clears the static instances of the engine
        // before.
        options().clockStart = start;
        options().utcOffsetMinutes = utcOffsetMinutes;
        options().config = config_;
        restart();
        wake();
    }

    // Stops the engine before dropping the instances, so objects being torn down can still reach
    // them. Localization is not reset here but in SetUp and TearDown, so its shared state may
    // carry over to a second engine in the same test.
    void destroyEngine() {
        stop();
        Menu::instance.reset();
        AppData::instance.reset();
        Environment::instance.reset();
        ShredderApiClient::instance.reset();
    }

    // A shipped file of the build's content folder, copied into the test's content.
    void copyShipped(const std::string& relative) {
        // The relative path is the same on both sides, so the game finds the copy where it would
        // find the original.
        writeContent(relative, readFile(std::filesystem::path(SHREDDER_CONTENT_DIR) / relative));
    }

    std::vector<std::string> loadedSceneNames() {
        std::vector<std::string> names;
        for (Scene* scene : eng().loadedScenes()) names.push_back(scene->name());
        return names;
    }

    // A progress holder with the given balance and unlocked level.
    Ref<AppData> makeProgress(int coins, int unlocked) {
        auto holder = eng().createObject("AppData")->addComponent<AppData>();
        // The fields are written directly, after the component is added, so these values replace
        // whatever it started with and no setter runs.
        holder->data.coins = coins;
        holder->data.unlockedLevelIndex = unlocked;
        return holder;
    }

    // The localization manager with the shipped English and Arabic files.
    Ref<LocalizationManager> makeLocalization() {
        // Copied before the component exists, so the files are in place whenever it reads them.
        copyShipped("Localization/English");
        copyShipped("Localization/Arabic");
        return eng().createObject("Localization")->addComponent<LocalizationManager>();
    }

    // A dialog with texts, three buttons in a row, and an animator when `controller` names one.
    Ref<Popup> makePopup(const std::string& controller = "") {
        auto root = eng().createObject("Popup");
        // Kept inactive until everything is assigned. Adding Popup to an active object would wake
        // it while its texts and buttons are still unset.
        root->setActive(false);
        root->addComponent<RectTransform>();
        auto backdrop = root->addComponent<UiImage>();
        backdrop->setEnabled(false);
        auto popup = root->addComponent<Popup>();
        // Text goes on before LocalizedText, which shares the object with it.
        auto label = [&](const std::string& name, Transform& parent) {
            auto o = eng().createObject(name, &parent);
            o->addComponent<RectTransform>();
            o->addComponent<Text>();
            return o->addComponent<LocalizedText>();
        };
        auto panel = eng().createObject("Panel", &root->transform());
        panel->addComponent<RectTransform>();
        popup->titleText = label("Title", panel->transform());
        popup->messageText = label("Message", panel->transform());
        auto row = eng().createObject("Buttons", &panel->transform());
        row->addComponent<RectTransform>();
        row->addComponent<HorizontalLayoutGroup>();
        auto button = [&](const std::string& name) {
            auto o = eng().createObject(name, &row->transform());
            o->addComponent<RectTransform>();
            o->addComponent<UiImage>();
            return o->addComponent<Button>();
        };
        popup->okButton = button("Ok");
        popup->cancelButton = button("Cancel");
        popup->adButton = button("Ad");
        // Both labels have the same name, so they are told apart by their parent button. The ad
        // button gets none.
        popup->okText = label("Label", popup->okButton->transform());
        popup->cancelText = label("Label", popup->cancelButton->transform());
        // With no controller name, popup->animator stays unset, and the dialog has to open and
        // close without one.
        if (!controller.empty()) {
            auto animator = root->addComponent<Animator>();
            animator->controller = eng().assets().load<AnimatorController>(controller);
            popup->animator = animator;
        }
        root->setActive(true);
        return popup;
    }

    // A level tile with every state element.
    Ref<LevelButton> makeLevelButton(Transform& parent, int level, int price, float speed) {
        auto tile = eng().createObject("Level " + std::to_string(level), &parent);
        // Inactive while it is built, like the dialog, so LevelButton wakes with all its elements
        // assigned.
        tile->setActive(false);
        tile->addComponent<RectTransform>();
        auto b = tile->addComponent<LevelButton>();
        b->levelIndex = level;
        b->coinsRequired = price;
        b->revolutionsPerMinute = speed;
        b->button = tile->addComponent<Button>();
        auto child = [&](const std::string& name) {
            auto o = eng().createObject(name, &tile->transform());
            o->addComponent<RectTransform>();
            return o;
        };
        auto cover = child("Cover");
        auto coverRect = cover->getComponent<RectTransform>();
        // Anchors at the parent's corners with a zero sizeDelta stretch the cover over the whole
        // tile. Its offsetMax is then 0, the inset that the states other than "active" show.
        coverRect->anchorMin = {0, 0};
        coverRect->anchorMax = {1, 1};
        coverRect->sizeDelta = {0, 0};
        b->lockRect = coverRect;
        b->lockMask = cover->addComponent<UiImage>();
        b->lockButton = child("Lock");
        b->price = child("Price");
        b->halo = child("Halo");
        // The halo is a control of its own inside the tile, which lets a test select it instead of
        // the tile.
        b->halo->addComponent<Button>();
        b->image = child("Picture")->addComponent<UiImage>();
        b->levelText = child("Number")->addComponent<Text>();
        b->coinsText = child("Coins")->addComponent<Text>();
        b->revolutionsPerMinuteText = child("Speed")->addComponent<Text>();
        tile->setActive(true);
        return b;
    }

    // An environment template holding levels `minLevel` to `maxLevel`: a machine with a body
    // renderer and a drum material.
    void writeEnvironmentTemplate(const std::string& name, int minLevel, int maxLevel) {
        // Rewritten with the same content for each template, so all of them share these two
        // materials.
        writeContent("Materials/Body.json", R"({"shader": "Standard"})");
        writeContent("Materials/Drums.json", R"({"shader": "Standard"})");
        // The name serves as both file name and object name, so a started copy is called name +
        // "(Clone)". The Shredder finds its body through the renderer's id, and both level bounds
        // are inclusive.
        writeContent("Environments/" + name + ".json", R"({"name": ")" + name + R"(",
            "components": [{"type": "Environment", "fields": {"minLevel": )" + std::to_string(minLevel) +
                                                           R"(, "maxLevel": )" + std::to_string(maxLevel) + R"(}}],
            "children": [{"name": "Machine", "components": [
                {"type": "MeshRenderer", "id": "body", "fields": {"materials": ["Materials/Body.json"]}},
                {"type": "Shredder", "fields": {"body": {"ref": "body"}, "drumMaterial": "Materials/Drums.json"}}]}]})");
    }
    Ref<Environment> environmentTemplate(const std::string& name) {
        auto root = eng().templates().load("Environments/" + name);
        // A template that fails to load gives an empty reference, so callers can test the result.
        return root ? root->getComponent<Environment>() : Ref<Environment>();
    }

    // A menu of `prices.size()` levels over five environments of four levels each and the
    // tutorial's, woken with the tutorial done unless `firstRun`. Menu items: "MenuItems"; game
    // items: "GameItems".
    Ref<Menu> makeMenu(const std::vector<int>& prices, bool firstRun = false) {
        // Has to be set before the menu wakes at the end, or the tutorial would start.
        if (!firstRun) prefs().setInt("TutorialDone", 1);
        // k = 0 gives "Environment1" with levels 0 to 3, and k = 4 gives "Environment5" with
        // levels 16 to 19.
        for (int k = 0; k < 5; ++k) writeEnvironmentTemplate("Environment" + std::to_string(k + 1), 4 * k, 4 * k + 3);
        writeEnvironmentTemplate("Tutorial", 0, 0);
        auto root = eng().createObject("Menu");
        root->setActive(false);
        auto menu = root->addComponent<Menu>();
        menu->storeSource = "googleplay";
        menuItems_ = eng().createObject("MenuItems");
        gameItems_ = eng().createObject("GameItems");
        gameItems_->setActive(false);
        menu->menuItems = {menuItems_};
        menu->gameItems = {gameItems_};
        // The tiles hang under the menu items, so they disappear with them during play while
        // keeping their own active flags.
        auto grid = eng().createObject("Grid", &menuItems_->transform());
        // A button's index, price and speed all follow from i: with twentyPrices(), i = 3 costs
        // 300 and turns at 17.5.
        for (size_t i = 0; i < prices.size(); ++i)
            menu->levelButtons.push_back(makeLevelButton(grid->transform(), int(i), prices[i], 10.0f + 2.5f * float(i)));
        for (int k = 1; k <= 5; ++k) menu->environments.push_back(environmentTemplate("Environment" + std::to_string(k)));
        // Held apart from the environments list, so its range of 0 to 0 does not compete with
        // "Environment1" for level 0.
        menu->tutorialEnv = environmentTemplate("Tutorial");
        menu->popup = makePopup();
        auto rate = eng().createObject("RateUs");
        rate->setActive(false);
        menu->rateUs = rate->addComponent<RateUs>();
        // Wakes the menu with everything assigned. On return the tiles show their states, and on a
        // first run the tutorial is already open.
        root->setActive(true);
        return menu;
    }

    // Prices of 20 levels, the first free.
    static std::vector<int> twentyPrices() {
        std::vector<int> prices;
        // Level i costs i * 100, so the balance after a purchase is easy to follow: 1000 less
        // level 1 leaves 900.
        for (int i = 0; i < 20; ++i) prices.push_back(i * 100);
        return prices;
    }

    // Stands in for the press that selects a control before the menu is called with -1. It needs
    // the event system that wake() adds.
    void select(const Ref<SceneObject>& object) { EventSystem::current(eng())->setSelectedGameObject(object); }

    // The scene's event system (a fresh engine has none).
    void wake() { eng().createObject("EventSystem")->addComponent<EventSystem>(); }

    // Handed to the options in createEngine, so a change takes effect with the next engine and not
    // with the one SetUp started.
    LaunchConfig config_;
    // Filled by makeMenu and empty before it. Tests read their active flags to tell whether the
    // menu or a level is showing.
    Ref<SceneObject> menuItems_, gameItems_;
};

}  // namespace menutest
