// The spiral game's entry in the shipped "Main": the progress display and the first-visit popup.
#include "spiral_test_support.h"

#include "engine/platform/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "localization/localized_number.h"
#include "menu/menu.h"
#include "menu/popup.h"
#include "spiral/helix_game.h"
#include "spiral/helix_loader.h"
#include "spiral/helix_stored_number.h"

#include <optional>

using namespace spiraltest;
using Gyrelle::HelixGame;
using Gyrelle::HelixLoader;

namespace {

// Runs the menu inside the test process. loadMain comes first, as the other helpers look up
// objects of the loaded scene, and endFrame follows a click that starts a scene change.
class LoaderTest : public SpiralTest {
protected:
    HelixLoader& loadMain() {
        EXPECT_TRUE(eng().loadSceneNow("Main"));
        frames(2);
        return *eng().findObjectOfType<HelixLoader>(true);
    }
    // Fetched anew on each call, so no reference is held across a reload of "Main".
    ShredderGame::Popup& popup() { return *ShredderGame::Menu::instance->popup; }
    // The spiral button holds the loader's level row.
    void pressSpiral() {
        auto& loader = *eng().findObjectOfType<HelixLoader>(true);
        // Goes from the first level object to its parent, which carries the button, and fires the
        // click handler directly without pointer input.
        loader.levelObjects[0]->transform().parent()->gameObject().getComponent<Button>()->onClick.invoke();
    }
    std::string sceneName() { return eng().loadedScenes().front()->name(); }
    void endFrame() {
        Tower::registered.reset();
        frames(2);
    }
};

TEST_F(LoaderTest, TheMenuShowsTheNextLevelOrTheEndlessHighScore) {
    // An empty optional means that the key is never written. The level is the last one finished,
    // so 6 shows "7" and no entry shows "1"; 32 switches to the endless high score, which shows
    // "0" when none is stored.
    struct Case { std::optional<int> level, highscore; bool levels; const char* value; };
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, "1"},
        {6, std::nullopt, true, "7"},
        {32, std::nullopt, false, "0"},
        {32, 57, false, "57"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Rows with an empty optional rely on the key being absent, so no row may see numbers
        // stored by the row before.
        restart();
        if (c.level) Gyrelle::WriteStoredNumber(eng(), HelixGame::kLevelKey, *c.level);
        if (c.highscore) Gyrelle::WriteStoredNumber(eng(), HelixGame::kHighscoreKey, *c.highscore);
        HelixLoader& loader = loadMain();
        // Exactly one of the two groups is visible, whichever the stored level calls for.
        EXPECT_EQ(loader.levelObjects[0]->activeSelf(), c.levels);
        EXPECT_EQ(loader.infiniteObjects[0]->activeSelf(), !c.levels);
        if (c.levels) {
            EXPECT_EQ(loader.levelValue->value, c.value);
            EXPECT_EQ(loader.totalLevelValue->value, "32");
            // Checks the label as well as the field, since a new value could be set without
            // reaching the drawn text.
            EXPECT_EQ(loader.levelValue->gameObject().getComponent<Text>()->text, c.value);
        } else {
            EXPECT_EQ(loader.scoreValue->value, c.value);
        }
    }
}

TEST_F(LoaderTest, TheFirstVisitPopupShowsUntilThePlayerGoesToPlay) {
    loadMain();
    pressSpiral();
    frames(1);
    ASSERT_TRUE(popup().open());
    EXPECT_EQ(popup().titleText->key, "Spindrel");
    EXPECT_EQ(popup().messageText->key,
              "For a chance to unlock all the shredder levels, you can attempt to pass 32 levels of Spindrel. Good luck!");
    EXPECT_EQ(popup().okText->key, "Go play!");
    EXPECT_EQ(popup().cancelText->key, "Nevermind");
    EXPECT_FALSE(popup().adButton->gameObject().activeSelf());

    popup().cancelButton->onClick.invoke();
    // Gives the popup time to close. The opened key stays unset, which is why the next press shows
    // the popup again.
    frames(60);
    EXPECT_FALSE(popup().open());
    EXPECT_FALSE(prefs().hasKey(HelixLoader::kOpenedKey));
    EXPECT_EQ(sceneName(), "Main");

    pressSpiral();
    frames(1);
    ASSERT_TRUE(popup().open()) << "shown again after Nevermind";
    popup().okButton->onClick.invoke();
    // The key is already written when the click handler returns; the scene changes only in the
    // frames that endFrame runs.
    EXPECT_EQ(prefs().getInt(HelixLoader::kOpenedKey), 1);
    endFrame();
    EXPECT_EQ(sceneName(), "Gyrelle");

    // Back in the menu with the key now set, the same press must skip the popup.
    loadMain();
    pressSpiral();
    EXPECT_FALSE(popup().open());
    endFrame();
    EXPECT_EQ(sceneName(), "Gyrelle") << "straight in once opened";
}

}  // namespace
