// Level buttons and their states, starting levels and the tutorial, buying the next level from
// the menu and from the offer during play, and leaving a level.
#include "menu_test_support.h"

#include "engine/render/renderer.h"

#include <climits>

using namespace menutest;

namespace {

// The state a button shows, read from its six elements; "mixed" when they match no state.
std::string stateOf(const LevelButton& b) {
    // activeSelf reads an element's own flag and ignores its parents, so a state can still be read
    // while the menu items that hold the grid are switched off, as in the first-run test.
    const bool halo = b.halo->activeSelf(), price = b.price->activeSelf(), lock = b.lockButton->activeSelf();
    const bool mask = b.lockMask->enabled(), pressable = b.button->interactable;
    // offsetMax().y is negative when the cover's top edge sits below the tile's, so the sign is
    // flipped: an offset of -120 becomes an inset of 120, which has to equal
    // LevelButton::topOffset for "active".
    const float top = -b.lockRect->offsetMax().y;
    // Each state has to match on all six elements at once. A button left halfway between two
    // states, say with the lock gone but the halo still on, falls through to "mixed" and fails any
    // comparison with a state name.
    if (!halo && !price && lock && !mask && top == 0 && !pressable) return "locked";
    if (!halo && price && lock && !mask && top == 0 && !pressable) return "upcoming";
    if (halo && price && !lock && mask && top == 0 && !pressable) return "unlockable";
    if (!halo && !price && !lock && !mask && top == LevelButton::topOffset && pressable) return "active";
    return "mixed";
}

// Position in the result equals the level index, because makeMenu adds the buttons in level order.
std::vector<std::string> statesOf(const Menu& menu) {
    std::vector<std::string> states;
    for (const auto& b : menu.levelButtons) states.push_back(stateOf(*b));
    return states;
}

class LevelSelectionTest : public MenuTest {
protected:
    // The body's colour is read from its renderer's material and the drums' from the Shredder's
    // own drumMaterial reference. They are separate materials, so a colour set on one says nothing
    // about the other and callers check both.
    int shredderColor(const Environment& environment, bool drums) {
        auto machine = environment.gameObject().getComponentInChildren<Shredder>(true);
        return drums ? machine->drumMaterial->getInt("_ShredderColor") : machine->body->material()->getInt("_ShredderColor");
    }
    // The offers' messages are composed from looked-up pieces and shown as they are.
    std::string popupMessage(const Menu& menu) {
        EXPECT_TRUE(menu.popup->messageText->key.empty()) << "not looked up once more";
        return menu.popup->messageText->composedText;
    }
    // Titles are set as lookup keys, unlike the messages, so the key is what gets compared and the
    // check does not depend on a loaded language.
    std::string popupTitle(const Menu& menu) { return menu.popup->titleText->key; }
};

TEST_F(LevelSelectionTest, LevelButtonsShowTheirValuesAndTheLastStateApplied) {
    auto grid = eng().createObject("Grid");
    struct Case { int level, price; float speed; const char *number, *coins, *rpm; };
    // The shown number is the index plus one, so level 0 reads "1" and level 19 reads "20". Speeds
    // drop a fraction they don't have: 10 reads "10" while 7.5 keeps its half.
    const Case cases[] = {{0, 100, 10, "1", "100", "10"}, {6, 0, 7.5f, "7", "0", "7.5"}, {19, 25000, 12.5f, "20", "25000", "12.5"}};
    for (const Case& c : cases) {
        auto b = makeLevelButton(grid->transform(), c.level, c.price, c.speed);
        EXPECT_EQ(b->levelText->text, c.number);
        EXPECT_EQ(b->coinsText->text, c.coins);
        EXPECT_EQ(b->revolutionsPerMinuteText->text, c.rpm);
    }
    auto b = makeLevelButton(grid->transform(), 1, 10, 10);
    // Kept to show that Activate moves just the top edge of the cover and leaves its right edge
    // alone.
    const float coverX = b->lockRect->offsetMax().x;
    b->Lock();
    EXPECT_EQ(stateOf(*b), "locked");
    b->Upcoming();
    EXPECT_EQ(stateOf(*b), "upcoming");
    b->Unlock();
    EXPECT_EQ(stateOf(*b), "unlockable");
    // Activate has to give the same result from each state, itself included. Applied twice in a
    // row it must still leave the offset at -120 and not add up to -240.
    for (auto apply : {&LevelButton::Lock, &LevelButton::Upcoming, &LevelButton::Unlock, &LevelButton::Activate}) {
        (b.get()->*apply)();
        b->Activate();
        EXPECT_EQ(stateOf(*b), "active");
        EXPECT_FLOAT_EQ(b->lockRect->offsetMax().y, -120);
        EXPECT_FLOAT_EQ(b->lockRect->offsetMax().x, coverX);
    }
    b->Lock();
    EXPECT_EQ(stateOf(*b), "locked") << "the cover's inset goes back to 0";
}

// Levels up to the unlocked index are active, and the one after it is unlockable when the balance
// covers its price, else upcoming. Those further on are locked however many coins there are. With
// 400 coins and index 1, levels 0 and 1 are active, level 2 at 400 is unlockable and level 3 is
// locked.
TEST_F(LevelSelectionTest, ButtonStatesFollowTheBalanceAndTheUnlockedLevel) {
    struct Case {
        int coins, unlocked;
        std::vector<int> prices;
        std::vector<std::string> states;
    };
    const std::vector<int> prices = {0, 150, 400, 900};
    // The INT_MAX row matters because adding one to that index to find the next level would
    // overflow an int.
    const Case cases[] = {
        {0, 0, prices, {"active", "upcoming", "locked", "locked"}},
        {150, 0, prices, {"active", "unlockable", "locked", "locked"}},  // exactly the price
        {149, 0, prices, {"active", "upcoming", "locked", "locked"}},    // one coin short
        {5000, 0, prices, {"active", "unlockable", "locked", "locked"}}, // only the next level
        {0, 0, {0, 0, 400, 900}, {"active", "unlockable", "locked", "locked"}},  // a free next level
        {0, 0, {0, -5, 400, 900}, {"active", "unlockable", "locked", "locked"}},
        {400, 1, prices, {"active", "active", "unlockable", "locked"}},
        {0, 3, prices, {"active", "active", "active", "active"}},
        {0, INT_MAX, prices, {"active", "active", "active", "active"}},  // everything unlocked at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins, unlocked " << c.unlocked);
        // The static instances outlive an engine, so each case drops them and starts a new one;
        // otherwise the next menu could meet the progress of the case before.
        destroyEngine();
        createEngine();
        // Progress has to exist before the menu, which lays out its buttons as it wakes. The
        // states are read right after makeMenu, with no frame run in between.
        makeProgress(c.coins, c.unlocked);
        auto menu = makeMenu(c.prices);
        EXPECT_EQ(statesOf(*menu), c.states);
    }
}

TEST_F(LevelSelectionTest, EveryLevelStartsInItsGroupsEnvironmentWithItsSpeedAndColour) {
    makeProgress(0, 19);
    auto menu = makeMenu(twentyPrices());
    for (int level = 0; level < 20; ++level) {
        SCOPED_TRACE(level);
        menu->LoadShredder(level);
        ASSERT_TRUE(Environment::instance);
        const Environment& env = *Environment::instance;
        // Groups hold four levels each: level 7 gives 7 / 4 + 1 = 2, so "Environment2(Clone)", and
        // its speed is 10 + 2.5 * 7 = 27.5.
        EXPECT_EQ(env.gameObject().name(), "Environment" + std::to_string(level / 4 + 1) + "(Clone)");
        EXPECT_EQ(env.gameObject().parent(), nullptr);
        EXPECT_FLOAT_EQ(env.gameObject().getComponentInChildren<Shredder>()->revolutionsPerMinute, 10.0f + 2.5f * float(level));
        EXPECT_EQ(shredderColor(env, false), level);
        EXPECT_EQ(shredderColor(env, true), level);
        EXPECT_EQ(menu->currentLevel, level);
        EXPECT_FALSE(menuItems_->activeSelf());
        EXPECT_TRUE(gameItems_->activeSelf());
        // The item groups switch back within the call, but the environment object goes at the end
        // of the frame, so its instance is checked after one frame has run.
        menu->DestroyEnvironment();
        EXPECT_TRUE(menuItems_->activeSelf());
        EXPECT_FALSE(gameItems_->activeSelf());
        frames(1);
        EXPECT_FALSE(Environment::instance);
    }
    // The templates themselves stay untouched.
    EXPECT_EQ(shredderColor(*menu->environments[0], true), 0);
}

TEST_F(LevelSelectionTest, ALevelStartsInTheEnvironmentWhoseRangeHoldsIt) {
    log::setEcho(false);
    makeProgress(0, 19);
    auto menu = makeMenu(twentyPrices());
    writeEnvironmentTemplate("Wide", 0, 5);
    writeEnvironmentTemplate("Single", 6, 6);
    // The list is deliberately not in level order. Choosing by position, level / 4, would give
    // level 0 to "Single" and level 6 to "Wide", so the ranges have to decide.
    menu->environments = {environmentTemplate("Single"), environmentTemplate("Wide")};
    struct Case { int level; const char* environment; };
    // Levels 5 and 6 sit on the ends of the two ranges, which are inclusive. Level 7 has a button
    // but lies in no range.
    const Case cases[] = {{0, "Wide(Clone)"}, {5, "Wide(Clone)"}, {6, "Single(Clone)"}, {7, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Cleared for each case so that the count checked for level 7 covers that one call.
        log::clearProblems();
        menu->LoadShredder(c.level);
        if (c.environment) {
            ASSERT_TRUE(Environment::instance);
            EXPECT_EQ(Environment::instance->gameObject().name(), c.environment);
            EXPECT_EQ(menu->currentLevel, c.level);
            menu->DestroyEnvironment();
            frames(1);
        } else {
            EXPECT_FALSE(Environment::instance);
            EXPECT_EQ(log::problems().size(), 1u) << "no environment holds the level";
        }
    }
    log::setEcho(true);
}

// A late level reads its own environment only, not the ones listed before it.
TEST_F(LevelSelectionTest, ALevelReadsOnlyItsOwnEnvironment) {
    makeProgress(0, 19);
    auto menu = makeMenu(twentyPrices());
    // makeMenu filled the list with templates it had already loaded. These replacements carry just
    // a path, so isLoaded() tells whether starting a level has read them.
    menu->environments.clear();
    for (int k = 1; k <= 5; ++k)
        menu->environments.emplace_back(eng(), "Environments/Environment" + std::to_string(k));
    menu->LoadShredder(17);
    ASSERT_TRUE(Environment::instance);
    EXPECT_EQ(Environment::instance->gameObject().name(), "Environment5(Clone)");
    // Level 17 is in the fifth group, 16 to 19. Reading the ranges from the front of the list
    // would have loaded these four on the way there.
    for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(menu->environments[k].isLoaded()) << k;
}

TEST_F(LevelSelectionTest, PressedControlsNameTheirLevel) {
    makeProgress(500, 2);
    auto menu = makeMenu(twentyPrices());
    // With -1 for the level, the menu takes it from the object selected in the event system, which
    // is how a press on a tile names its level.
    select(menu->levelButtons[2]->gameObjectRef());
    menu->LoadShredder(-1);
    EXPECT_EQ(menu->currentLevel, 2);
    menu->DestroyEnvironment();

    // The unlock control inside level 3's tile offers level 3.
    select(menu->levelButtons[3]->halo);
    // The halo is a child of the tile and has no LevelButton of its own, so ActivateLevel has to
    // find the level through the tile. Index 3 is shown as level 4 and costs 300.
    menu->ActivateLevel(-1);
    EXPECT_EQ(popupTitle(*menu), "Upgrade Level");
    EXPECT_EQ(popupMessage(*menu), "Would you like to upgrade to level 4 for 300");

    // A pressed control that is no level button changes nothing (logged).
    log::setEcho(false);
    select(menu->levelButtons[3]->halo);
    // The same halo that served ActivateLevel does not serve LoadShredder, which needs the
    // LevelButton on the selected object itself. The current level stays at 2 from the earlier
    // start.
    menu->LoadShredder(-1);
    log::setEcho(true);
    EXPECT_EQ(menu->currentLevel, 2);
    EXPECT_TRUE(menuItems_->activeSelf());
    EXPECT_FALSE(log::problems().empty());
}

TEST_F(LevelSelectionTest, BuyingFromTheMenu) {
    makeProgress(1000, 0);
    auto menu = makeMenu(twentyPrices());
    menu->ActivateLevel(1);
    EXPECT_EQ(popupTitle(*menu), "Upgrade Level");
    EXPECT_EQ(menu->popup->okText->key, "Sure!");
    EXPECT_EQ(menu->popup->cancelText->key, "Not now");
    EXPECT_EQ(popupMessage(*menu), "Would you like to upgrade to level 2 for 100");

    // "Not now" closes the dialog and buys nothing.
    menu->popup->cancelButton->Press();
    EXPECT_EQ(AppData::Coins(), 1000);
    EXPECT_FALSE(Environment::instance);

    // Set by hand as if an offer from play were still pending, to check that buying from the menu
    // clears it too.
    prefs().setInt("PopupShown", 1);
    menu->ActivateLevel(1);
    menu->popup->okButton->Press();
    // Level 1 costs 100, so 1000 becomes 900. Confirming also starts the level and refreshes the
    // tiles: level 2 at 200 is now the next one and affordable.
    EXPECT_EQ(AppData::Coins(), 900);
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 1);
    EXPECT_EQ(prefs().getInt("PopupShown"), 0);
    EXPECT_EQ(menu->currentLevel, 1);
    ASSERT_TRUE(Environment::instance);
    EXPECT_EQ(statesOf(*menu)[1], "active");
    EXPECT_EQ(statesOf(*menu)[2], "unlockable");
}

// A second tap on the confirm button while the dialog closes buys nothing more, by either path.
TEST_F(LevelSelectionTest, AConfirmActsOnce) {
    makeProgress(100, 0);
    auto menu = makeMenu(twentyPrices());
    // Counts the environments standing at the root of the loaded scenes. Destroyed ones are
    // skipped because they may stay listed until the frame ends.
    auto environments = [&] {
        int count = 0;
        for (Scene* scene : eng().loadedScenes())
            for (const auto& root : scene->roots())
                if (root->getComponent<Environment>() && !root->isDestroyed()) ++count;
        return count;
    };
    // Presses confirm again while the dialog is closing, then cancel as well. A second start would
    // show in the environment count, a second purchase in the balance or the unlocked index.
    auto tapTwice = [&] {
        menu->popup->okButton->Press();
        frames(3);  // the dialog is closing
        menu->popup->okButton->Press();
        menu->popup->cancelButton->Press();
        frames(1);
    };

    menu->ActivateLevel(1);  // "Sure!"
    tapTwice();
    EXPECT_EQ(AppData::Coins(), 0);
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 1);
    EXPECT_EQ(environments(), 1);

    // Exactly the price of level 2, so one purchase brings the balance back to 0.
    AppData::SetCoins(200);
    menu->NotifyUnlock();  // "Go!"
    tapTwice();
    EXPECT_EQ(AppData::Coins(), 0);
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 2);
    EXPECT_EQ(menu->currentLevel, 2);
    EXPECT_EQ(environments(), 1);

    // Shown again, the dialog takes presses again.
    AppData::SetCoins(300);
    // The guard against repeated presses must last for one showing: 300 coins buy level 3 through
    // the reopened dialog.
    menu->NotifyUnlock();
    menu->popup->okButton->Press();
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 3);
}

TEST_F(LevelSelectionTest, UnlockMessagesInArabic) {
    makeLocalization();
    makeProgress(1000, 0);
    auto menu = makeMenu(twentyPrices());
    auto& l10n = *LocalizationManager::instance;
    l10n.LoadLocalizedText("Arabic");

    menu->ActivateLevel(2);
    const std::string price = LocalizationManager::ConvertNumber("200");
    EXPECT_EQ(price, "\u0662\u0660\u0660");
    // In Arabic the pieces are joined in another order than in English: the price comes first, in
    // Arabic-Indic digits, and no level number appears.
    EXPECT_EQ(popupMessage(*menu), price + l10n.GetLocalizedValue(" for ") + l10n.GetLocalizedValue("Unlock"));

    // The offer is for the level after the unlocked one, here level 1 at 100, whatever level the
    // dialog showed before.
    menu->NotifyUnlock();
    EXPECT_EQ(popupMessage(*menu),
              LocalizationManager::ConvertNumber("100") + " " +
                  l10n.GetLocalizedValue("Congratulations! You've unlocked the next level! Would you like to move to level "));

    l10n.LoadLocalizedText("French");  // no such file here: the keys show as they are
    menu->ActivateLevel(2);
    EXPECT_EQ(popupMessage(*menu), "Would you like to upgrade to level 3 for 200");
}

TEST_F(LevelSelectionTest, TheOfferDuringPlayLeavesTheLevelAndStartsTheNextInOneFrame) {
    // Leaving a level reports its statistics to this client, so it has to exist before the level
    // is left.
    auto client = eng().createObject("Client")->addComponent<ShredderApiClient>();
    makeProgress(50, 3);
    auto menu = makeMenu(twentyPrices());
    menu->LoadShredder(2);
    frames(1);
    // This reference does not keep the level alive: it turns empty once the object is destroyed,
    // which the last checks rely on.
    auto played = Environment::instance;

    // The offer follows the unlocked index, not the level being played. Level 2 is running and
    // index 3 is unlocked, so level 4 at 400 is offered, and 450 coins leave 50.
    AppData::SetCoins(450);
    menu->NotifyUnlock();
    // Showing the offer sets the flag, declining keeps it and accepting clears it.
    EXPECT_EQ(prefs().getInt("PopupShown"), 1);
    EXPECT_EQ(popupTitle(*menu), "Level Unlocked");
    EXPECT_EQ(menu->popup->okText->key, "Go!");
    EXPECT_EQ(popupMessage(*menu),
              "Congratulations! You've unlocked the next level! Would you like to move to level 5 for 400?");

    // "Not now" leaves the offer pending.
    menu->popup->cancelButton->Press();
    EXPECT_EQ(prefs().getInt("PopupShown"), 1);
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 3);

    menu->NotifyUnlock();
    menu->popup->okButton->Press();
    EXPECT_EQ(AppData::Coins(), 50);
    EXPECT_EQ(AppData::UnlockedLevelIndex(), 4);
    EXPECT_EQ(prefs().getInt("PopupShown"), 0);
    EXPECT_EQ(menu->currentLevel, 4);
    ASSERT_TRUE(Environment::instance);
    // Both environments exist for the rest of this frame, so the instance must already point to
    // the new one, and the old one's removal must not clear it afterwards.
    EXPECT_NE(Environment::instance, played);
    EXPECT_EQ(Environment::instance->gameObject().name(), "Environment2(Clone)");
    EXPECT_TRUE(played) << "the old level goes at the end of the frame";
    ASSERT_EQ(client->stats.level_stat.size(), 1u);
    EXPECT_EQ(client->stats.level_stat[0].level, 2);
    EXPECT_FALSE(menuItems_->activeSelf());
    EXPECT_TRUE(gameItems_->activeSelf());
    frames(1);
    EXPECT_FALSE(played);
    EXPECT_TRUE(Environment::instance);
}

TEST_F(LevelSelectionTest, TheFirstRunOpensTheTutorialOnTheFourthLevelsValues) {
    makeProgress(0, 0);
    // With TutorialDone unset, the menu opens the tutorial as it wakes, before any frame runs.
    auto menu = makeMenu(twentyPrices(), true);
    ASSERT_TRUE(Environment::instance);
    EXPECT_EQ(Environment::instance->gameObject().name(), "Tutorial(Clone)");
    // The values come from the button at index 3: 10 + 2.5 * 3 = 17.5 for the speed, and 3 for the
    // colour and current level. The tutorial template's own range, 0 to 0, plays no part.
    EXPECT_FLOAT_EQ(Environment::instance->gameObject().getComponentInChildren<Shredder>()->revolutionsPerMinute, 17.5f);
    EXPECT_EQ(shredderColor(*Environment::instance, true), 3);
    EXPECT_EQ(menu->currentLevel, 3);
    EXPECT_FALSE(menu->rateUs->gameObject().activeSelf());
    EXPECT_FALSE(menuItems_->activeSelf());
    EXPECT_TRUE(gameItems_->activeSelf());
    EXPECT_EQ(statesOf(*menu)[0], "active") << "the buttons are laid out first";
}

TEST_F(LevelSelectionTest, BrokenSceneDataStopsTheOperation) {
    log::setEcho(false);
    makeProgress(0, 30);
    // Three buttons against an unlocked index of 30, so saved progress reaches past the tiles that
    // exist.
    auto menu = makeMenu({0, 10, 20});
    // The button is looked up before anything is switched, while a missing environment is noticed
    // after the switch to the game items. The two calls therefore leave different groups shown.
    menu->LoadShredder(7);  // no such button: nothing changes
    EXPECT_TRUE(menuItems_->activeSelf());
    menu->environments.clear();
    menu->LoadShredder(1);  // no environment: the game items are already shown
    EXPECT_FALSE(menuItems_->activeSelf());
    EXPECT_FALSE(Environment::instance);
    menu->LoadTutorial();  // fewer than four buttons
    EXPECT_FALSE(Environment::instance);
    // No index follows INT_MAX, so NotifyUnlock has to stop before it sets the pending flag.
    AppData::SetUnlockedLevelIndex(INT_MAX);  // everything unlocked: there is no next level to offer
    menu->NotifyUnlock();
    EXPECT_FALSE(prefs().hasKey("PopupShown"));
    log::setEcho(true);
    EXPECT_GE(log::problems().size(), 4u);
}

}  // namespace
