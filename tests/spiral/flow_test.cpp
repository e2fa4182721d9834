// The spiral game flow on the shipped "Gyrelle": mode choice from the stored level, the end-of-game
// popups, winning and the shredder unlock, the endless mode's growth and high score, the continue
// after a video, floating score texts, unreadable stored numbers, themes and sounds.
#include "spiral_test_support.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "foundation/app_data.h"
#include "menu/popup.h"
#include "spiral/helix_ads_script.h"
#include "spiral/helix_audio.h"
#include "spiral/helix_game.h"
#include "spiral/helix_levels.h"
#include "spiral/helix_sky_backdrop.h"
#include "spiral/helix_stored_number.h"
#include "spiral/helix_text.h"
#include "spiral/helix_theme.h"
#include "spiral/range_increment_attribute.h"

#include <optional>
#include <set>
#include <tuple>

using namespace spiraltest;
using Gyrelle::HelixGame;
using Gyrelle::ReadStoredNumber;
using Gyrelle::StoredNumber;
using Gyrelle::WriteStoredNumber;
using engine::ScriptedVideoNetwork;

namespace {

// Runs the shipped scene through whole games and checks what the player sees and what is stored. A
// test usually begins with start(), which writes the stored numbers before loading the scene,
// because the game picks its mode from them. Outcomes are then triggered by calling HelixGame or
// by invoking the tower's events, and read back through the popup's labels, the preferences and
// the scripted video network. Buttons that change the scene need afterSceneSwitch() before the new
// game is inspected. Two parser and reflection tests at the end need no scene.
class FlowTest : public SpiralTest {
protected:
    Tower& start(std::optional<int> storedLevel = std::nullopt, std::optional<int> storedHighscore = std::nullopt) {
        if (storedLevel) WriteStoredNumber(eng(), HelixGame::kLevelKey, *storedLevel);
        if (storedHighscore) WriteStoredNumber(eng(), HelixGame::kHighscoreKey, *storedHighscore);
        return loadGyrelle();
    }
    HelixGame& game() { return *eng().findObjectOfType<HelixGame>(true); }
    ShredderGame::Popup& popup() { return *game().popup; }
    int tableSize() { return game().levels->levelCount(); }
    // The marker text tells a reference that was not wired up in the scene apart from a label that
    // is really empty.
    std::string text(const Ref<Text>& t) { return t ? t->text : "<unset>"; }
    // What the dialog shows (English).
    static std::string shown(const Ref<LocalizedText>& label) {
        auto t = label ? label->getComponent<Text>() : Ref<Text>();
        return t ? t->text : "<unset>";
    }
    std::string popupTitle() { return shown(popup().titleText); }
    std::string popupMessage() { return shown(popup().messageText); }
    std::string popupOk() { return shown(popup().okText); }
    bool adOffered() { return popup().adButton->gameObject().activeSelf(); }
    bool cancelShown() { return popup().cancelButton->gameObject().activeSelf(); }
    void pressOk() { popup().okButton->onClick.invoke(); }
    void pressCancel() { popup().cancelButton->onClick.invoke(); }
    void pressAd() { popup().adButton->onClick.invoke(); }
    StoredNumber stored(const char* key) { return ReadStoredNumber(eng(), key); }
    ScriptedVideoNetwork& network() { return *eng().service<ScriptedVideoNetwork>(); }
    // The first video is requested by the first completed refresh and loads a few frames later.
    void waitForVideo() {
        // The frame limit keeps a video that does not load from hanging the run. The assertion
        // after the loop leaves only this helper, so the calling test carries on after a failure.
        for (int frame = 0; frame < 200 && !network().isLoaded(); ++frame) frames(1);
        ASSERT_TRUE(network().isLoaded());
    }
    void playVideoToItsEnd() {
        for (int frame = 0; frame < 600 && network().showing(); ++frame) frames(1);
        ASSERT_FALSE(network().showing());
    }
    // The scene switch happens at the end of the frame; the new scene then starts.
    void afterSceneSwitch() {
        // Dropping the registration of the old tower first means that one found after these frames
        // comes from the new scene.
        Tower::registered.reset();
        frames(3);
    }
    std::vector<std::string> sceneNames() {
        std::vector<std::string> names;
        for (Scene* scene : eng().loadedScenes()) names.push_back(scene->name());
        return names;
    }
};

TEST_F(FlowTest, TheStoredLevelChoosesTheRowOrTheEndlessMode) {
    struct Case { std::optional<int> stored; bool regular; const char* label; };
    // The stored number is a zero-based row index, so 4 shows as "Level 5" and no number at all as
    // "Level 1". 32 equals the size of the table, one past its last row, and selects the endless
    // mode.
    for (const Case& c : {Case{std::nullopt, true, "Level 1"}, Case{4, true, "Level 5"}, Case{32, false, "Infinite"}}) {
        SCOPED_TRACE(c.label);
        restart();
        Tower& t = start(c.stored);
        HelixGame& g = game();
        EXPECT_EQ(text(g.levelText), c.label);
        EXPECT_EQ(g.regularMode(), c.regular);
        // The two modes have separate panels, and the switch is made on the parent of each text,
        // so the caption goes with the number.
        EXPECT_EQ(g.targetText->transform().parent()->gameObject().activeSelf(), c.regular);
        EXPECT_EQ(g.infiniteScoreText->transform().parent()->gameObject().activeSelf(), !c.regular);
        if (c.regular) {
            const Gyrelle::HelixLevel& row = (*g.levels)[c.stored.value_or(0)];
            EXPECT_EQ(t.numberOfPlatforms, row.numberOfPlatforms);
            EXPECT_EQ(t.difficulty, row.difficulty);
            EXPECT_EQ(text(g.targetText), std::to_string(t.targetScore));
        } else {
            EXPECT_EQ(t.numberOfPlatforms, 10);
            EXPECT_EQ(t.difficulty, Difficulty::Easy);
        }
        EXPECT_EQ(t.platformParent->childCount(), t.numberOfPlatforms);
        EXPECT_EQ(text(c.regular ? g.regularScoreText : g.infiniteScoreText), "0");
    }
}

TEST_F(FlowTest, WinningALevelStoresItAndOffersTheNext) {
    start(4);
    // Problems logged while loading are dropped here, so the check below covers only the texts
    // that Won composes.
    log::clearProblems();
    game().Won();
    EXPECT_FALSE(tower().gameActive);
    // Winning row 4 stores 5, the index of the next row, which the popup offers as "Level 6".
    EXPECT_EQ(stored(HelixGame::kLevelKey).value, 5);
    EXPECT_EQ(popupTitle(), "Level 5");
    EXPECT_EQ(popupMessage(), "Congratulations, you've finished!");
    EXPECT_EQ(popupOk(), "Level 6");
    EXPECT_EQ(popup().cancelText->key, "Go to menu");
    EXPECT_FALSE(adOffered());
    // The level texts are composed from looked-up pieces, not looked up once more as keys.
    EXPECT_TRUE(log::problems().empty()) << log::problems().front().text;
    pressOk();
    afterSceneSwitch();
    EXPECT_EQ(sceneNames().front(), "Gyrelle");
    EXPECT_EQ(game().level(), 5);
    EXPECT_EQ(text(game().levelText), "Level 6");
}

TEST_F(FlowTest, WinningTheLastLevelUnlocksEveryShredderLevelAndOpensTheEndlessMode) {
    // The menu's progress holder, published before the spiral scene replaced its scene.
    eng().createObject("AppData")->addComponent<ShredderGame::AppData>();
    log::clearProblems();
    // Row 31 is the last of 32, so winning it stores 32, the value that selects the endless mode.
    start(31);
    ASSERT_EQ(tableSize(), 32);
    game().Won();
    EXPECT_EQ(stored(HelixGame::kLevelKey).value, 32);
    // Saved at once: a fresh read of "Progress" holds the unlock.
    ShredderGame::AppData::instance->data.unlockedLevelIndex = 0;
    // The unlock in memory was set to 0 just before, so the large value checked next can only come
    // from the saved data.
    ASSERT_TRUE(ShredderGame::AppData::Load());
    EXPECT_EQ(ShredderGame::AppData::UnlockedLevelIndex(), 2147483647);
    EXPECT_EQ(popupTitle(), "Congratulations!");
    EXPECT_EQ(popupMessage(), "You unlocked all the shredder levels and infinite mode");
    EXPECT_EQ(popupOk(), "Play Infinitely");
    EXPECT_TRUE(log::problems().empty()) << log::problems().front().text;
    pressOk();
    afterSceneSwitch();
    EXPECT_FALSE(game().regularMode());
    EXPECT_EQ(tower().numberOfPlatforms, 10);
    // The instance is static and outlives this test, so it is released here rather than left for
    // the next one.
    ShredderGame::AppData::instance.reset();
}

TEST_F(FlowTest, EndOfGamePopupsAndTheirButtons) {
    Tower& t = start();
    log::clearProblems();
    game().LostEnd();
    EXPECT_FALSE(t.gameActive);
    EXPECT_EQ(popupTitle(), "Level 1");
    EXPECT_EQ(popupMessage(), "You did not reach the target score of " + std::to_string(t.targetScore));
    EXPECT_EQ(popupOk(), "Retry");
    EXPECT_FALSE(adOffered());

    // The same popup is filled a second time without a reload, so the title, the message and the
    // offer must all be replaced, not added to.
    game().LostPlatform();
    EXPECT_EQ(popupTitle(), "Level 1");
    EXPECT_EQ(popupMessage(), "You hit a bad platform");
    EXPECT_TRUE(adOffered());
    EXPECT_TRUE(cancelShown());
    EXPECT_TRUE(log::problems().empty()) << log::problems().front().text;
    pressCancel();
    afterSceneSwitch();
    // Cancel leads to the menu scene, whereas the OK button of a won level loads "Gyrelle" again.
    EXPECT_EQ(sceneNames().front(), "Main");
    // Leaving the regular mode writes no high score.
    EXPECT_TRUE(stored(HelixGame::kHighscoreKey).missing());
}

TEST_F(FlowTest, TheEndlessBreakPopupTellsANewHighScore) {
    struct Case { int stored; bool newHigh; };
    // Reaching the stored high score counts as a new one: 30 against 30 gets the extra sentence,
    // 30 against 31 does not.
    for (const Case& c : {Case{30, true}, Case{31, false}}) {
        SCOPED_TRACE(c.stored);
        restart();
        Tower& t = start(32, c.stored);
        ball().setScore(30);
        EXPECT_EQ(game().highscore(), c.stored);
        // Invoking the event covers the wiring too: the game must be listening to the tower for
        // the popup to appear.
        t.onHitBadPlatform.invoke();
        EXPECT_EQ(popupTitle(), "Game Over");
        EXPECT_EQ(popupMessage(), std::string("You reached a score of 30") + (c.newHigh ? " You set a new high score!" : ""));
        EXPECT_EQ(stored(HelixGame::kHighscoreKey).value, c.stored) << "stored when the ball breaks";
    }
}

TEST_F(FlowTest, TheEndlessTowerGrowsAndItsDifficultyStopsAtImpossible) {
    Tower& t = start(32);
    std::vector<std::pair<int, Difficulty>> steps;
    for (int i = 0; i < 200; ++i) {
        const Difficulty before = t.difficulty;
        // Skipped and smashed platforms alternate because both have to make the tower grow.
        if (i % 2) t.onSkippedPlatform.invoke(1);
        else t.onSmashedPlatform.invoke();
        // Only changes are recorded, as pairs of platform count and new difficulty. The tower
        // starts at 10 platforms on Easy and moves up one step at each multiple of 25 until 150;
        // the growth to 210 then adds no further entry, which shows that the difficulty stops.
        if (t.difficulty != before) steps.push_back({t.numberOfPlatforms, t.difficulty});
    }
    EXPECT_EQ(t.numberOfPlatforms, 210);
    EXPECT_EQ(t.platformParent->childCount(), 100 + 110) << "every step builds one platform more";
    const std::vector<std::pair<int, Difficulty>> expected = {
        {25, Difficulty::Regular},        {50, Difficulty::Challenging},    {75, Difficulty::Difficult},
        {100, Difficulty::VeryDifficult}, {125, Difficulty::NearImpossible}, {150, Difficulty::Impossible}};
    EXPECT_EQ(steps, expected);
}

TEST_F(FlowTest, TheHighScoreFollowsTheScoreAndIsStoredOnLeaving) {
    Tower& t = start(32, 3);
    // A score of 2 stays below the stored 3 and changes nothing, while 7 raises the high score at
    // once in memory.
    ball().setScore(2);
    EXPECT_EQ(game().highscore(), 3);
    ball().setScore(7);
    EXPECT_EQ(game().highscore(), 7);
    // Missing the target and going to the menu each write the high score, so a second, higher
    // score is set in between to tell the two writes apart.
    t.onTargetNotReached.invoke();
    EXPECT_EQ(stored(HelixGame::kHighscoreKey).value, 7);
    ball().setScore(9);
    game().GoToMenu();
    EXPECT_EQ(stored(HelixGame::kHighscoreKey).value, 9);
}

TEST_F(FlowTest, AContinueIsOfferedOncePerGame) {
    Tower& t = start();
    waitForVideo();
    // Break on the first platform.
    ball().ballRenderer()->setEnabled(false);
    t.onHitBadPlatform.invoke();
    ASSERT_TRUE(adOffered());
    pressAd();
    EXPECT_TRUE(network().showing());

    // These are taken before the video ends, because the continue changes the count of passed
    // platforms and the rest height.
    const int passed = t.platformsPassed;
    const int score = t.score;
    const float restHeight = ball().targetHeight;
    playVideoToItsEnd();
    EXPECT_TRUE(game().watchedAd());
    EXPECT_EQ(network().loadsStarted(), 2) << "the next video is loaded at the close";
    // The platform that broke the ball counts as passed but pays nothing, and the rest height
    // drops by one interval to match. Without that the ball would meet the same platform again.
    EXPECT_EQ(t.platformsPassed, passed + 1);
    EXPECT_EQ(t.score, score);
    EXPECT_TRUE(ball().ballRenderer()->enabled());
    EXPECT_NEAR(ball().targetHeight, restHeight - t.platformInterval, 1e-4f);
    EXPECT_FALSE(ball().chunks->activeSelf());
    // The countdown shows 3, 2, 1 on its dark backing and play resumes after three seconds.
    std::vector<std::string> shown;
    for (int frame = 0; frame < 200 && !t.gameActive; ++frame) {
        frames(1);
        // A text is added only when it differs from the last one, so many frames of "3" become one
        // entry. An empty text may follow the "1", which is why only the first three entries are
        // compared.
        if (shown.empty() || shown.back() != text(game().timerText)) shown.push_back(text(game().timerText));
        // The backing may already be gone in the frame in which play resumes, so visibility is
        // required only while play is still stopped.
        if (!t.gameActive) {
            ASSERT_TRUE(game().timerText->gameObject().activeInHierarchy()) << shown.back();
        }
    }
    EXPECT_TRUE(t.gameActive);
    frames(2);
    EXPECT_EQ(text(game().timerText), "");
    EXPECT_FALSE(game().timerBacking->activeSelf());
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), (std::vector<std::string>{"3", "2", "1"}));

    // With a second video ready, the missing offer can only be due to the continue already used.
    waitForVideo();
    t.onHitBadPlatform.invoke();
    EXPECT_FALSE(adOffered()) << "the continue has been used";
}

TEST_F(FlowTest, AVideoClosedEarlyLeavesTheBreakWithoutAnOffer) {
    Tower& t = start();
    waitForVideo();
    t.onHitBadPlatform.invoke();
    pressAd();
    // Closing early gives no continue, yet the next video is still requested, which makes the
    // second load.
    network().closeVideo();
    EXPECT_EQ(popupTitle(), "Ad Skipped");
    EXPECT_EQ(popupMessage(), "You must watch the whole ad to continue");
    EXPECT_EQ(popupOk(), "Okay");
    EXPECT_FALSE(cancelShown());
    EXPECT_FALSE(adOffered());
    EXPECT_EQ(network().loadsStarted(), 2);
    // OK leads back to the break popup instead of resuming play, and the offer stays withdrawn.
    pressOk();
    EXPECT_EQ(popupMessage(), "You hit a bad platform");
    EXPECT_FALSE(adOffered());
    EXPECT_FALSE(t.gameActive);
}

// The video has not loaded yet: the player is told, and the broken popup returns without the offer.
TEST_F(FlowTest, NoLoadedVideoSaysSoAndWithdrawsTheOffer) {
    Tower& t = start();
    // The case depends on pressing the button before any load has finished, so it checks that
    // first.
    ASSERT_FALSE(network().isLoaded());
    t.onHitBadPlatform.invoke();
    pressAd();
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(popupTitle(), "No Video");
    EXPECT_EQ(popupMessage(), "No video is ready to watch right now");
    EXPECT_FALSE(cancelShown());
    EXPECT_FALSE(adOffered());
    // A video is ready by the time OK is pressed, and still the offer does not return: it was
    // withdrawn for this break, not merely hidden for want of a video.
    waitForVideo();
    pressOk();
    EXPECT_EQ(popupMessage(), "You hit a bad platform");
    EXPECT_FALSE(adOffered());
    EXPECT_FALSE(game().watchedAd());
    EXPECT_FALSE(t.gameActive);
}

TEST_F(FlowTest, ScoreGainsSpawnFloatingTextsThatFlyAndFade) {
    start();
    Gyrelle::HelixText& floating = *game().platformText;
    const int before = floating.transform().childCount();
    // A gain of zero must leave no text floating.
    game().UpdateScore(0);
    EXPECT_EQ(floating.transform().childCount(), before);

    ball().setScore(3);
    EXPECT_EQ(text(game().regularScoreText), "3");
    ASSERT_EQ(floating.transform().childCount(), before + 1);
    // New copies are added behind the existing children, so the old child count is the index of
    // the new one. The reference ends with the object: after the last frames only the count is
    // checked.
    Text& copy = *floating.transform().getChild(before).getComponent<Text>();
    EXPECT_EQ(copy.text, "+3");
    EXPECT_TRUE(copy.gameObject().activeInHierarchy());
    frames(15);  // a quarter of its life: still fading
    EXPECT_GT(copy.color.a, 0.0f);
    EXPECT_LT(copy.color.a, 1.0f);
    EXPECT_LT(copy.transform().localScale().x, 1.0f);
    frames(20);  // past half its life: invisible
    EXPECT_EQ(copy.color.a, 0.0f);
    frames(30);
    EXPECT_EQ(floating.transform().childCount(), before) << "destroyed at the end of its flight";
}

TEST_F(FlowTest, UnreadableStoredNumbersAreLeftUntilANewValueIsEarned) {
    // Both strings go in directly, past WriteStoredNumber, so reading them as numbers fails.
    prefs().setString(HelixGame::kLevelKey, "bm90IGEgbnVtYmVy");
    prefs().setString(HelixGame::kHighscoreKey, "garbage!");
    // The warnings are expected here, so they are kept out of the test output; the end of the test
    // turns the echo on again.
    log::setEcho(false);
    Tower& t = start();
    ASSERT_EQ(log::problems().size(), 1u) << "one warning for the level";
    log::clearProblems();
    EXPECT_EQ(game().level(), 0);
    EXPECT_EQ(text(game().levelText), "Level 1");
    // Neither losing nor leaving may overwrite a value that could not be read; falling back to
    // level 0 is for this game only.
    t.onTargetNotReached.invoke();
    game().GoToMenu();
    EXPECT_EQ(prefs().getString(HelixGame::kHighscoreKey), "garbage!");
    EXPECT_EQ(prefs().getString(HelixGame::kLevelKey), "bm90IGEgbnVtYmVy");
    // The scene switch requested by GoToMenu waits for the end of the frame, and no frame has run,
    // so the game still exists. Winning level 0 stores 1 over the unreadable text.
    game().Won();
    EXPECT_EQ(stored(HelixGame::kLevelKey).value, 1);

    // The endless mode keeps the unreadable high score until a score is set.
    restart();
    WriteStoredNumber(eng(), HelixGame::kLevelKey, 32);
    prefs().setString(HelixGame::kHighscoreKey, "garbage!");
    Tower& endless = loadGyrelle();
    EXPECT_EQ(game().highscore(), 0);
    endless.onTargetNotReached.invoke();
    EXPECT_EQ(prefs().getString(HelixGame::kHighscoreKey), "garbage!");
    // Setting a score gives the endless mode a high score of its own, 4, and from then on a break
    // may replace the unreadable one.
    ball().setScore(4);
    endless.onHitBadPlatform.invoke();
    EXPECT_EQ(stored(HelixGame::kHighscoreKey).value, 4);
    log::setEcho(true);
    log::clearProblems();
}

TEST_F(FlowTest, StoredNumbersReadTheCipherTextAndRefuseAnythingElse) {
    struct Case { const char* decrypted; std::optional<int32_t> value; };
    // Padding bytes after the digits and spaces around them are accepted, but a space between
    // digits or a letter is not. 2147483647 is the largest 32-bit value, so the number one above
    // it is refused instead of wrapping to a negative one.
    const Case cases[] = {
        {"12\x04\x04\x04\x04", 12}, {"0", 0}, {"-7", -7}, {" 42 ", 42}, {"2147483647", 2147483647},
        {"", std::nullopt}, {"1a", std::nullopt}, {"2147483648", std::nullopt}, {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decrypted);
        EXPECT_EQ(Gyrelle::ParseStoredDecimal(c.decrypted), c.value);
    }
    loadGyrelle();
    EXPECT_TRUE(stored("Missing").missing());
    ASSERT_TRUE(WriteStoredNumber(eng(), "Number", 31));
    EXPECT_NE(prefs().getString("Number"), "31") << "enciphered";
    EXPECT_EQ(stored("Number").value, 31);
    log::setEcho(false);
    for (const char* unreadable : {"not base64", "AAAAAAAAAAAAAAAAAAAAAA=="}) {
        SCOPED_TRACE(unreadable);
        // Cleared on each round, so the count of one belongs to this read, and the warning must
        // name the key to be of use.
        log::clearProblems();
        prefs().setString("Number", unreadable);
        EXPECT_EQ(stored("Number").status, StoredNumber::Status::Unreadable);
        ASSERT_EQ(log::problems().size(), 1u);
        EXPECT_NE(log::problems()[0].text.find("Number"), std::string::npos);
    }
    log::setEcho(true);
    log::clearProblems();
}

TEST_F(FlowTest, TheShippedLevelTableRisesFromBoringToImpossible) {
    loadGyrelle();
    const Gyrelle::HelixLevels& table = *game().levels;
    ASSERT_EQ(table.levelCount(), 32);
    EXPECT_EQ(table[0].difficulty, Difficulty::Boring);
    // The tolerance admits 8 to 12 platforms, which leaves room to tune the first level.
    EXPECT_NEAR(table[0].numberOfPlatforms, 10, 2);
    EXPECT_EQ(table[31].difficulty, Difficulty::Impossible);
    for (int i = 1; i < table.levelCount(); ++i) {
        SCOPED_TRACE(i);
        // Comparing as integers relies on the enumerators being declared from easiest to hardest.
        // Neighbouring rows may be equal; only a step down fails.
        EXPECT_GE(int(table[i].difficulty), int(table[i - 1].difficulty));
        EXPECT_GE(table[i].numberOfPlatforms, table[i - 1].numberOfPlatforms);
    }
}

TEST(HelixLevelsParse, RefusesTablesTheTowerCannotBuild) {
    struct Case { const char* text; const char* error; };
    // Each message gives the file name and the path to the offending value, so a mistake in the
    // table can be found from the text alone.
    const Case cases[] = {
        {R"({"levels": []})", "t.json: $.levels: the table has no level"},
        {R"({"levels": [{"numberOfPlatforms": 0}]})", "t.json: $.levels[0].numberOfPlatforms: 0 is outside 1 to 100"},
        {R"({"levels": [{"numberOfPlatforms": 5, "difficulty": 9}]})", "t.json: $.levels[0].difficulty: 9 is no difficulty"},
        {R"({"levels": [{"numberOfPlatforms": "5"}]})", "t.json: $.levels[0].numberOfPlatforms: expected an integer"},
        {R"({"levels": )", "t.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Gyrelle::HelixLevels::parse(c.text, "t.json", error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Omitted fields fall back to one platform and Boring. Difficulty 8 is accepted here while 9
    // is refused above, so 8 is the highest.
    auto table = Gyrelle::HelixLevels::parse(R"({"levels": [{"numberOfPlatforms": 3, "difficulty": 8}, {}]})", "t", error);
    ASSERT_NE(table, nullptr) << error;
    EXPECT_EQ(table->levelCount(), 2);
    EXPECT_EQ(table->levels[1].numberOfPlatforms, 1);
    EXPECT_EQ(table->levels[1].difficulty, Difficulty::Boring);
}

TEST_F(FlowTest, ThemesRecolourTheSharedMaterialsAndTheSkyCard) {
    loadGyrelle();
    auto& applicator = *eng().findObjectOfType<Gyrelle::HelixThemeApplicator>(true);
    ASSERT_GE(applicator.themes.size(), 6u);
    // Checked before the value is used as an index; converted to size_t, a negative one would
    // become huge.
    ASSERT_GE(applicator.appliedTheme(), 0);
    const Gyrelle::HelixTheme& theme = *applicator.themes[size_t(applicator.appliedTheme())];
    EXPECT_EQ(applicator.goodMaterial->color(), theme.platformColor);
    EXPECT_EQ(applicator.finalMaterial->color(), theme.finalPlatformColor);
    EXPECT_EQ(applicator.badMaterial->color(), theme.badPlatformColor);
    EXPECT_EQ(applicator.cylinderMaterial->color(), theme.cylinderColor);
    EXPECT_EQ(applicator.ballMaterial->color(), theme.ballColor);
    EXPECT_EQ(applicator.trailMaterial->color(), theme.ballColor);
    EXPECT_EQ(applicator.skyMaterial->getColor("_Color1"), theme.skyColor.startColor);
    EXPECT_EQ(applicator.skyMaterial->getColor("_Color2"), theme.skyColor.endColor);
    // A piece built now draws with the themed material.
    EXPECT_EQ(tower().basePlatform->gameObject().getComponent<Renderer>()->sharedMaterial().get(),
              applicator.finalMaterial.get());

    // The card behind the tower follows the sky, also when it changes later.
    auto backdrop = eng().findObjectOfType<Gyrelle::HelixSkyBackdrop>(true);
    ASSERT_TRUE(backdrop);
    // Reads the mesh anew at each call, so it sees colours written after the theme was applied.
    auto colours = [&] { return backdrop->gameObject().getComponent<MeshFilter>()->mesh->data().colors; };
    frames(1);
    // The last vertex lies at the top of the card and the first at the bottom, so they carry the
    // start and end colour of the sky.
    auto top = [](const std::vector<Color>& c) { return c.back(); };
    EXPECT_EQ(top(colours()), theme.skyColor.startColor);
    EXPECT_EQ(colours().front(), theme.skyColor.endColor);
    applicator.skyMaterial->setColor("_Color1", Color(1, 0, 0));
    frames(1);
    EXPECT_EQ(top(colours()), Color(1, 0, 0));

    // Different seeds draw different themes.
    std::set<int> drawn;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        // The seed is set before restart(), so the new run draws its theme from it.
        options().seed = seed;
        restart();
        loadGyrelle();
        drawn.insert(eng().findObjectOfType<Gyrelle::HelixThemeApplicator>(true)->appliedTheme());
    }
    EXPECT_GE(drawn.size(), 3u);
}

TEST_F(FlowTest, SoundsFollowTheVolumeSettingAndSmashesRiseInPitch) {
    struct Case { std::optional<int> volume; float expected; };
    // With no stored setting the sounds play at full volume, the same as a stored 1.
    for (const Case& c : {Case{std::nullopt, 1}, Case{0, 0}, Case{1, 1}}) {
        SCOPED_TRACE(c.volume.value_or(-1));
        restart();
        // Written between the restart and the load, so the scene finds the setting when it starts.
        if (c.volume) prefs().setInt("Volume", *c.volume);
        loadGyrelle();
        auto& audio = *eng().findObjectOfType<Gyrelle::HelixAudio>(true);
        for (auto* source : {&audio.bounce, &audio.explodingPlatform, &audio.win, &audio.lose}) {
            ASSERT_TRUE(*source);
            EXPECT_EQ((*source)->volume, c.expected);
            ASSERT_TRUE((*source)->clip);
        }
    }
    // Looked up again, because the component found in the loop is out of scope and the last scene
    // is the one still loaded.
    auto& audio = *eng().findObjectOfType<Gyrelle::HelixAudio>(true);
    // The pitch starts at 1 and rises by 0.25 with each further platform: the fourth gives 1 + 3 *
    // 0.25 = 1.75, the ninth 1 + 8 * 0.25 = 3.
    for (auto [platforms, pitch] : {std::pair{1, 1.0f}, {2, 1.25f}, {4, 1.75f}, {9, 3.0f}}) {
        audio.PlaySmash(platforms);
        EXPECT_FLOAT_EQ(audio.explodingPlatform->pitch, pitch);
    }
    // The tower's events play the scene's sources: a smash at the fourth platform's pitch, a bounce at 1.
    tower().onSmashedPlatform.invoke();
    EXPECT_FLOAT_EQ(audio.explodingPlatform->pitch, 1.75f);
    // Set to 2 first, so that a pitch of 1 afterwards proves the bounce sets it.
    audio.bounce->pitch = 2;
    tower().onHitPlatform.invoke(0);
    EXPECT_FLOAT_EQ(audio.bounce->pitch, 1);
}

TEST(RangeIncrement, TheRotateSpeedDeclaresItsRangeAndStep) {
    // The registry has to be filled first, since no scene is loaded here that could have done it.
    ShredderGame::registerGameTypes();
    const TypeInfo* type = TypeRegistry::global().find("Gyrelle");
    ASSERT_NE(type, nullptr);
    const FieldInfo* field = type->findField("platformRotateSpeed");
    ASSERT_NE(field, nullptr);
    const auto* range = findAttribute<Gyrelle::RangeIncrementAttribute>(*field);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(std::make_tuple(range->min, range->max, range->step), std::make_tuple(30, 330, 30));
}

}  // namespace
