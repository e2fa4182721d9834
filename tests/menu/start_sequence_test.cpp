// The menu's entry steps: the day's load counter, the kill switches, the store and debug
// preferences, the remote version lock, the language controls and the open-dialog query.
#include "menu_test_support.h"

#include "engine/ui/dropdown.h"

using namespace menutest;

namespace {

// Runs the menu's start on engines built in code and reads the outcome from preferences, the scene
// switch and the log. Each loadMenu call creates another menu and counts as one load, while
// restartAt swaps the engine for one with a different clock and keeps the stored preferences.
// Launch configuration and cached remote settings are therefore put in place before a restart, and
// a menu's fields before it starts. A requested scene switch takes effect a frame later, so tests
// either look for a pending one or run another frame.
class StartSequenceTest : public MenuTest {
protected:
    // One load of "Main": the menu wakes, is enabled and starts.
    Ref<Menu> loadMenu(const std::string& store = "googleplay", bool debug = false) {
        // With the tutorial marked as done, the menu does not open the tutorial level, which these
        // tests do not build.
        prefs().setInt("TutorialDone", 1);
        auto root = eng().createObject("Menu");
        // Held inactive while its fields are filled in, so that the menu wakes with its store and
        // debug values set. The frame after activation lets it start.
        root->setActive(false);
        auto menu = root->addComponent<Menu>();
        menu->storeSource = store;
        menu->isDebug = debug;
        root->setActive(true);
        frames(1);
        return menu;
    }
    // The game started again at `start`, local time `offset` minutes from UTC.
    void restartAt(UtcTime start, int offset = 0) {
        // The old engine is destroyed before its successor is created. Counters written under the
        // first are still readable under the second, which the day and version tests rely on.
        destroyEngine();
        createEngine(start, offset);
    }
    static UtcTime hoursLater(double hours) {
        // Converts through milliseconds to keep fractions of an hour: 59.5 hours become
        // 214,200,000 ms.
        return fixedStart() + std::chrono::milliseconds(static_cast<int64_t>(hours * 3600 * 1000));
    }
    // Covers both moments of a switch: requested but waiting for a frame, and done, with
    // CrashScene as the sole loaded scene. The first half does not look at the target, so a
    // waiting switch to another scene counts as well.
    bool crashPending() { return eng().isSceneSwitchPending() || loadedSceneNames() == std::vector<std::string>{"CrashScene"}; }
};

TEST_F(StartSequenceTest, EachLoadCountsUnderItsLocalDay) {
    loadMenu();
    // The key joins the local date and the application version, so a change in either starts a
    // separate count.
    EXPECT_EQ(prefs().getInt("open_count_2025/12/23_1.0.0"), 1);
    loadMenu();
    EXPECT_EQ(prefs().getInt("open_count_2025/12/23_1.0.0"), 2);
    EXPECT_EQ(eng().targetFrameRate(), 60);

    // The next day starts again at 1, whatever the previous day's count; old days stay.
    restartAt(hoursLater(24));
    loadMenu();
    EXPECT_EQ(prefs().getInt("open_count_2025/12/24_1.0.0"), 1);
    EXPECT_EQ(prefs().getInt("open_count_2025/12/23_1.0.0"), 2);

    // 23:30 UTC is already the 26th at UTC+1: the local date names the key.
    restartAt(hoursLater(59.5), 60);
    loadMenu();
    // The clock starts at noon UTC on the 23rd, so 59.5 hours later is 23:30 on the 25th. The
    // offset of 60 minutes turns that into 00:30 on the 26th.
    EXPECT_EQ(prefs().getInt("open_count_2025/12/26_1.0.0"), 1);
    EXPECT_FALSE(prefs().hasKey("open_count_2025/12/25_1.0.0"));
}

TEST_F(StartSequenceTest, TheHundredthLoadOfADayBlocksThisVersionForGood) {
    const std::string today = "open_count_2025/12/23_1.0.0";
    // Starting from 98 puts the next two loads on either side of the limit: 99 passes and 100
    // blocks.
    prefs().setInt(today, 98);
    loadMenu();  // the 99th load
    EXPECT_EQ(prefs().getInt(today), 99);
    EXPECT_FALSE(crashPending());
    EXPECT_FALSE(prefs().hasKey("block_forever_1.0.0"));

    auto menu = loadMenu();  // the 100th
    EXPECT_TRUE(crashPending());
    EXPECT_EQ(prefs().getInt("block_forever_1.0.0"), 1);
    // The switch was only requested during the menu's start. This further frame carries it out.
    frames(1);
    EXPECT_EQ(loadedSceneNames(), std::vector<std::string>{"CrashScene"});

    // A later day of the same version ends there too, after its wake-up and enable steps.
    restartAt(hoursLater(48));
    auto grid = eng().createObject("Grid");
    prefs().setInt("TutorialDone", 1);
    // Built by hand instead of through loadMenu: the level button must be in the list before the
    // menu wakes, and the check on it has to fall between activation and the frame that starts the
    // menu.
    auto root = eng().createObject("Menu");
    root->setActive(false);
    auto later = root->addComponent<Menu>();
    later->levelButtons.push_back(makeLevelButton(grid->transform(), 0, 0, 10));
    root->setActive(true);
    EXPECT_TRUE(later->levelButtons[0]->button->interactable) << "the buttons are laid out before the switch";
    frames(1);
    EXPECT_TRUE(crashPending());
    // This day's count is only 1, far from the limit, so the stored block alone causes the switch.
    // The load is still counted.
    EXPECT_EQ(prefs().getInt("open_count_2025/12/25_1.0.0"), 1);

    // A new release starts normally on the blocked device, with its own counters.
    options().device->applicationVersion = "1.1.0";
    restartAt(hoursLater(48));
    loadMenu();
    EXPECT_FALSE(crashPending());
    // The version is part of both key names, so 1.1.0 sees neither the block nor the count that
    // 1.0.0 left for the same day.
    EXPECT_EQ(prefs().getInt("open_count_2025/12/25_1.1.0"), 1);
    EXPECT_FALSE(prefs().hasKey("block_forever_1.1.0"));
}

TEST_F(StartSequenceTest, StoreAndDebugSwitchesArePublished) {
    struct Case {
        const char* scene;
        bool debug;
        // An empty optional leaves the menu's own value in force, and a filled one replaces it.
        std::optional<std::string> configStore;
        std::optional<bool> configDebug;
        const char* store;
        int isDebug;
    };
    const Case cases[] = {
        {"googleplay", false, std::nullopt, std::nullopt, "googleplay", 0},
        {"apple", true, std::nullopt, std::nullopt, "apple", 1},
        {"googleplay", false, "amazon", true, "amazon", 1},  // the launch configuration wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        config_.store = c.configStore;
        config_.debug = c.configDebug;
        restartAt(fixedStart());
        loadMenu(c.scene, c.debug);
        EXPECT_EQ(prefs().getString("store"), c.store);
        // The default of -1 tells a key that was never written from a published 0.
        EXPECT_EQ(prefs().getInt("is_debug", -1), c.isDebug);
    }
}

TEST_F(StartSequenceTest, TheRemoteLockSendsThisVersionToTheCrashScene) {
    struct Case {
        nlohmann::json cached;
        const char* store;
        bool locked;
    };
    // A lock needs a key that names both the running store and version 1.0.0, with the value true.
    // An empty object locks nothing.
    const Case cases[] = {
        {{{"googleplay_version_is_locked_1.0.0", true}}, "googleplay", true},
        {{{"googleplay_version_is_locked_1.0.0", false}}, "googleplay", false},
        {{{"googleplay_version_is_locked_1.0.0", true}}, "amazon", false},  // another store's key
        {{{"googleplay_version_is_locked_0.9.0", true}}, "googleplay", false},
        {nlohmann::json::object(), "googleplay", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cached.dump() + " " + c.store);
        // The temporary stream replaces the previous case's file and closes at the end of this
        // statement, so the full text is on disk before the engine restarts.
        std::ofstream(folder() / "remote_settings.json") << c.cached.dump();
        restartAt(fixedStart());
        loadMenu(c.store);
        frames(1);  // the refresh completes at the start of the next frame
        EXPECT_EQ(crashPending(), c.locked);
        EXPECT_FALSE(prefs().hasKey("block_forever_1.0.0")) << "the lock lasts only while the remote value says so";
    }
}

TEST_F(StartSequenceTest, TheRemoteAnswerIsLoggedOnlyInDebugBuilds) {
    for (bool debug : {false, true}) {
        std::vector<std::string> lines;
        int sink = log::addSink([&](const LogLine& line) { lines.push_back(line.text); });
        restartAt(fixedStart());
        loadMenu("googleplay", debug);
        frames(1);
        // The sink holds a reference to lines, which ends with this round of the loop, so it has
        // to be removed first.
        log::removeSink(sink);
        const bool logged = std::find(lines.begin(), lines.end(), "GM >>> Shredder: Got remote settings!") != lines.end();
        EXPECT_EQ(logged, debug);
    }
}

TEST_F(StartSequenceTest, AnAnswerForAMenuThatIsGoneStillLocks) {
    std::ofstream(folder() / "remote_settings.json") << R"({"googleplay_version_is_locked_1.0.0": true})";
    restartAt(fixedStart());
    prefs().setInt("TutorialDone", 1);
    auto root = eng().createObject("Menu");
    auto menu = root->addComponent<Menu>();
    menu->storeSource = "googleplay";
    menu->start();  // subscribes and asks for a refresh
    // The menu goes while its refresh is still outstanding. The answer comes with the next frame
    // and has to request the switch without relying on the menu object.
    destroyImmediate(root);
    frames(1);
    EXPECT_TRUE(crashPending());
}

TEST_F(StartSequenceTest, LanguageControls) {
    auto manager = makeLocalization();
    auto dropdownObject = eng().createObject("Languages");
    dropdownObject->addComponent<RectTransform>();
    auto dropdown = dropdownObject->addComponent<Dropdown>();
    // As many entries as the shipped list has. The labels play no part in the checks; the position
    // does, with index 4 standing for Arabic.
    for (int i = 0; i < 86; ++i) dropdown->options.push_back({"language " + std::to_string(i), {}});
    int stale = 0;
    // Attached before the menu wakes. The menu has to drop it when it takes over the list, or
    // setValue(4) would raise the count to 1.
    dropdown->onValueChanged.addListener([&](int) { ++stale; });

    prefs().setInt("TutorialDone", 1);
    auto root = eng().createObject("Menu");
    root->setActive(false);
    auto menu = root->addComponent<Menu>();
    menu->dropDown = dropdown;
    menu->settings = eng().createObject("Settings");
    menu->settings->setActive(false);
    root->setActive(true);
    frames(1);
    EXPECT_TRUE(menu->languageEn);

    // The list drives the manager, and only the manager.
    EXPECT_EQ(manager->dropdown, dropdown);
    dropdown->setValue(4);
    EXPECT_EQ(LocalizationManager::LanguageName, "Arabic");
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(prefs().getInt("LanguageDropdownValue"), 4);

    // The English/Arabic toggle, pressed twice from English.
    manager->LoadLocalizedText("English");
    menu->ToggleChangeLange();
    EXPECT_EQ(LocalizationManager::LanguageName, "Arabic");
    EXPECT_FALSE(menu->languageEn);
    menu->ToggleChangeLange();
    EXPECT_EQ(LocalizationManager::LanguageName, "English");
    EXPECT_TRUE(menu->languageEn);

    // A stored Arabic choice starts the toggle on Arabic.
    prefs().setString("Language", "Arabic");
    // No frame runs before the check, so the flag must already be set from the stored language
    // when the component wakes.
    auto second = eng().createObject("Menu 2")->addComponent<Menu>();
    EXPECT_FALSE(second->languageEn);

    menu->ToggleSettings();
    EXPECT_TRUE(menu->settings->activeSelf());
    menu->ToggleSettings();
    EXPECT_FALSE(menu->settings->activeSelf());
    // Opened once more and then closed twice: ToggleSettingsClose has to leave a closed panel
    // closed, where ToggleSettings would open it again.
    menu->ToggleSettings();
    menu->ToggleSettingsClose();
    menu->ToggleSettingsClose();
    EXPECT_FALSE(menu->settings->activeSelf());
}

TEST_F(StartSequenceTest, PopupOpenWhileEitherDialogIsOpen) {
    auto menu = loadMenu();
    menu->popup = makePopup();
    auto rate = eng().createObject("RateUs");
    rate->setActive(false);
    rate->addComponent<UiImage>()->setEnabled(false);
    menu->rateUs = rate->addComponent<RateUs>();
    auto popupImage = menu->popup->getComponent<UiImage>();
    struct Case { bool popup, rate, open; };
    // The four combinations of the two dialogs; the answer is false just when both are closed.
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        // The popup's open state follows its image, so switching the image is enough here, while
        // the rating dialog goes through its own methods. Both are set in each round because the
        // previous round's state remains. The first round also closes a rating dialog that was
        // never opened.
        popupImage->setEnabled(c.popup);
        if (c.rate) menu->rateUs->OpenStars();
        else menu->rateUs->CloseStars();
        EXPECT_EQ(menu->popupOpen(), c.open) << c.popup << c.rate;
    }
}

}  // namespace
