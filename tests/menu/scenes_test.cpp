// The shipped consent scene, "Main" and "CrashScene" on the null backends: they load without a
// warning, lead where they should, hold the level table the menu's rules need, and wake in
// the order the menu's first run needs.
#include "menu_test_support.h"

#include "engine/render/camera.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/press_feedback.h"
#include "foundation/lerper.h"
#include "shredder/breakable_ui.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <map>

using namespace menutest;

namespace {

// Reduces the logged problems to their texts, so a failed comparison with an empty list prints the
// messages themselves.
std::vector<std::string> problemTexts() {
    std::vector<std::string> texts;
    for (const LogLine& line : log::problems()) texts.push_back(line.text);
    return texts;
}

class ShippedScenesTest : public MenuTest {
protected:
    void configure(RuntimeOptions& options) override {
        MenuTest::configure(options);
        options.contentFolder = testsupport::builtContent();
        options.services.physics = true;
        options.services.audio = true;
    }
    void TearDown() override {
        TouchUI::instance.reset();
        Tools::Lerper::instance.reset();
        MenuTest::TearDown();
    }
    // Loads a scene, runs a second of frames and expects no warning or error on the way.
    void play(const std::string& scene, int frameCount = 60) {
        log::clearProblems();
        ASSERT_TRUE(eng().loadSceneNow(scene)) << scene;
        frames(frameCount);
        EXPECT_EQ(problemTexts(), std::vector<std::string>{}) << scene;
    }
};

TEST_F(ShippedScenesTest, ConsentLeadsToTheMenuOnceAccepted) {
    play("Consent");
    EXPECT_EQ(loadedSceneNames().front(), "Consent");
    eng().findObjectOfType<ShredderGame::GDPRCompliance>()->acceptClicked();
    // The scene is looked at one frame after the click, which gives the switch time to be carried
    // out.
    frames(1);
    EXPECT_EQ(loadedSceneNames().front(), "Main");

    // Later starts skip the consent screen.
    play("Consent", 2);
    EXPECT_EQ(loadedSceneNames().front(), "Main");
}

TEST_F(ShippedScenesTest, TheFirstRunOpensTheTutorialLevelWithItsTray) {
    // TutorialDone is not set here, unlike in the menu tests below, so the menu takes its
    // first-run path and opens the tutorial by itself. The level index -1 stands for the tutorial,
    // outside the table that starts at 0.
    play("Main", 30);
    ASSERT_TRUE(Menu::instance);
    ASSERT_TRUE(Environment::instance) << "the tray woke before the menu's enable step";
    EXPECT_EQ(Environment::instance->gameObject().name(), "Tutorial(Clone)");
    ASSERT_TRUE(TouchUI::instance);
    EXPECT_GT(TouchUI::instance->transform().childCount(), 0) << "the tray was filled";
    EXPECT_EQ(Menu::instance->currentLevel, -1);
    EXPECT_TRUE(Menu::instance->tutorial->gameObject().activeSelf());
}

TEST_F(ShippedScenesTest, MenuHoldsTwentyLevelsOverFiveEnvironments) {
    prefs().setInt("TutorialDone", 1);
    play("Main");
    const Menu& menu = *Menu::instance;
    // The two sizes are fatal checks because the loop indexes by them: the last button, 19, needs
    // environment 19 / 4 = 4, the fifth and last.
    ASSERT_EQ(menu.levelButtons.size(), 20u);
    ASSERT_EQ(menu.environments.size(), 5u);
    for (size_t i = 0; i < menu.levelButtons.size(); ++i) {
        SCOPED_TRACE(i);
        const LevelButton& b = *menu.levelButtons[i];
        EXPECT_EQ(b.levelIndex, int(i));
        ASSERT_TRUE(menu.environments[i / 4]);
        // Four levels in a row share an environment: buttons 0 to 3 belong to "Environment1", 4 to
        // 7 to "Environment2".
        EXPECT_EQ(menu.environments[i / 4]->gameObject().name(), "Environment" + std::to_string(i / 4 + 1));
        // The first level is free and has no predecessor. Leaving the loop body here also keeps
        // the index i - 1 below from running under zero.
        if (i == 0) {
            EXPECT_EQ(b.coinsRequired, 0);
            continue;
        }
        const LevelButton& previous = *menu.levelButtons[i - 1];
        EXPECT_GT(b.revolutionsPerMinute, previous.revolutionsPerMinute);
        EXPECT_GT(b.coinsRequired, previous.coinsRequired);
        // Items pay about 15 coins: every level costs some 20 to 130 items, a few minutes of play.
        EXPECT_GE(b.coinsRequired, 300);
        EXPECT_LE(b.coinsRequired, 2000);
    }
    EXPECT_TRUE(menu.tutorialEnv);
    EXPECT_EQ(menu.levelButtons[0]->button->interactable, true);
    EXPECT_TRUE(menu.dropDown);
    EXPECT_EQ(menu.dropDown->options.size(), 86u);
    EXPECT_EQ(LocalizationManager::instance->dropdown, menu.dropDown);
    // With the tutorial done and no level chosen, loading the menu must not create an environment.
    EXPECT_FALSE(Environment::instance);
}

TEST_F(ShippedScenesTest, ALockedTileAnswersARefusedPressWithItsPadlock) {
    prefs().setInt("TutorialDone", 1);
    play("Main");
    const LevelButton& locked = *Menu::instance->levelButtons[3];
    ASSERT_TRUE(locked.lockButton && locked.lockButton->activeInHierarchy());
    auto padlock = locked.lockButton->getComponent<PressFeedback>();
    ASSERT_TRUE(padlock);
    locked.getComponent<PressFeedback>()->onRefused.invoke();
    frames(3);
    EXPECT_TRUE(padlock->isBouncing());
    EXPECT_GT(locked.lockButton->transform().localScale().x, 1.05f);
}

// Levels played in turn and left again free what they read: back in the menu no environment is
// held, and after each level the same templates and assets as the last time it was played (the
// tray keeps the last level's entries).
TEST_F(ShippedScenesTest, LeavingALevelFreesWhatItRead) {
    prefs().setInt("TutorialDone", 1);
    play("Main");
    Menu& menu = *Menu::instance;
    auto held = [&] { return std::pair{eng().templates().size(), eng().assets().size()}; };
    auto playAndLeave = [&](int level) {
        menu.LoadShredder(level);
        frames(30);  // the tray's items are read
        ASSERT_TRUE(Environment::instance);
        auto entry = TouchUI::instance->transform().getChild(0).gameObject().getComponent<BreakableUI>();
        ASSERT_TRUE(entry && entry->itemTemplate.isLoaded());
        eng().instantiate(entry->itemTemplate.get(), Vector3{0, 3, 0}, Quaternion::identity(),
                          &Environment::instance->transform());
        frames(30);
        menu.DestroyEnvironment();
        frames(1);
        for (const auto& environment : menu.environments)
            EXPECT_FALSE(eng().templates().isLoaded(environment.path())) << environment.path();
    };
    std::map<int, std::pair<size_t, size_t>> after;
    for (int round = 0; round < 3; ++round) {
        for (int level : {0, 5, 19, 10}) {
            SCOPED_TRACE(level);
            playAndLeave(level);
            if (round == 0) after[level] = held();
            else EXPECT_EQ(held(), after[level]);
        }
    }
}

TEST_F(ShippedScenesTest, ALevelRoundTripAndTheLanguageToggle) {
    prefs().setInt("TutorialDone", 1);
    play("Main");
    Menu& menu = *Menu::instance;
    menu.LoadShredder(0);
    frames(60);
    EXPECT_TRUE(Environment::instance);
    EXPECT_TRUE(menu.gameItems[0]->activeSelf());
    menu.DestroyEnvironment();
    frames(2);
    EXPECT_FALSE(Environment::instance);
    EXPECT_FALSE(TouchUI::instance->gameObject().activeInHierarchy()) << "the tray leaves with the level";
    // The toggle's label is a catalogue key, shown in the current language (the settings panel
    // is open while the player presses it).
    menu.settings->setActive(true);
    Ref<LocalizedText> toggleLabel;
    for (Scene* scene : eng().loadedScenes())
        for (const auto& root : scene->roots())
            for (const auto& label : root->getComponentsInChildren<LocalizedText>(true))
                if (label->gameObject().parent() && label->gameObject().parent()->name() == "Language Toggle")
                    toggleLabel = label;
    ASSERT_TRUE(toggleLabel);
    EXPECT_EQ(toggleLabel->key, "English / العربية");
    auto shown = [&] { return toggleLabel->gameObject().getComponent<Text>()->text; };
    menu.ToggleChangeLange();
    frames(2);
    EXPECT_EQ(LocalizationManager::LanguageName, "Arabic");
    EXPECT_EQ(shown(), LocalizationManager::instance->GetLocalizedValue(toggleLabel->key));
    EXPECT_NE(shown(), "English / العربية") << "the Arabic file's text, shaped right to left";
    menu.ToggleChangeLange();
    frames(2);
    EXPECT_EQ(LocalizationManager::LanguageName, "English");
    EXPECT_EQ(shown(), "English / العربية");
    EXPECT_EQ(problemTexts(), std::vector<std::string>{});
}

// The tray's 3D models (queue 4999) and a dragged item draw in the camera's pass, after the
// camera canvas: the coin counter and every dialog sit on a canvas drawn over that pass, so
// they cover both, and a press over a tray entry reaches the open dialog first.
TEST_F(ShippedScenesTest, TheCoinCounterAndTheDialogsCoverTheTrayModels) {
    prefs().setInt("TutorialDone", 1);
    play("Main");
    Menu& menu = *Menu::instance;
    menu.LoadShredder(0);
    frames(40);
    auto drawnBy = [](const SceneObject& o) { return o.getComponentInParent<Canvas>()->rootCanvas().renderMode; };
    EXPECT_EQ(drawnBy(TouchUI::instance->gameObject()), RenderMode::ScreenSpaceCamera);
    for (const SceneObject* o : {&menu.popup->gameObject(), &menu.rateUs->gameObject(), menu.settings.get(),
                                 AppData::instance->coinsText.get()})
        EXPECT_EQ(drawnBy(*o), RenderMode::ScreenSpaceOverlay) << o->path();

    menu.popup->ShowPopup("Upgrade Level", "Upgrade Level", "Sure!", std::string("Not now"), nullptr, nullptr,
                          nullptr);
    frames(30);
    ASSERT_TRUE(menu.popup->open());
    const Transform& entry = TouchUI::instance->transform().getChild(0);
    const Vector3 at = Camera::main(eng())->worldToScreenPoint(entry.position());
    auto hits = EventSystem::current(eng())->raycastAll({at.x, at.y});
    ASSERT_FALSE(hits.empty());
    const Transform* hit = &hits.front().gameObject->transform();
    while (hit && hit != &menu.popup->transform()) hit = hit->parent();
    EXPECT_TRUE(hit) << "the first hit is " << hits.front().gameObject->path();
}

TEST_F(ShippedScenesTest, CrashSceneLeadsNowhere) {
    // Twice the usual number of frames, to catch a switch that would come late; the last check
    // also rules out one that is queued but not yet done.
    play("CrashScene", 120);
    EXPECT_EQ(loadedSceneNames().front(), "CrashScene");
    EXPECT_FALSE(eng().isSceneSwitchPending());
}

}  // namespace

namespace {

// "path [language]: text" for every label of the loaded scenes that overflows its rectangle
// or breaks inside a word, active or not.
std::vector<std::string> labelsThatDoNotFit(Engine& engine, const std::string& language) {
    std::vector<std::string> out;
    TextEngine& text = textEngine(engine);
    for (Scene* scene : engine.loadedScenes())
        for (const auto& root : scene->roots())
            for (const Ref<Text>& label : root->getComponentsInChildren<Text>(true)) {
                if (label->text.empty() || !label->rectTransform()) continue;
                auto canvas = label->object()->getComponentInParent<Canvas>();
                const float scale = canvas ? canvas->scaleFactor() : 1.0f;
                const TextLayout& laid = label->currentLayout(text, scale);
                if (laid.quads.empty()) continue;
                Vector2 inkMin = laid.quads[0].min, inkMax = laid.quads[0].max;
                for (const GlyphQuad& q : laid.quads) {
                    inkMin = {std::min(inkMin.x, q.min.x), std::min(inkMin.y, q.min.y)};
                    inkMax = {std::max(inkMax.x, q.max.x), std::max(inkMax.y, q.max.y)};
                }
                // Marks of tall scripts may reach a little past the font's ascender.
                const Rect box = label->rectTransform()->rect();
                const float slackX = 1.0f / scale, slackY = 0.25f * label->laidOutFontSize();
                const bool overflows = inkMin.x < box.x - slackX || inkMax.x > box.xMax() + slackX ||
                                       inkMin.y < box.y - slackY || inkMax.y > box.yMax() + slackY;
                if (overflows || laid.splitsWord)
                    out.push_back(label->object()->path() + " [" + language + "]: " + label->text +
                                  (laid.splitsWord ? " (word split)" : " (overflows)"));
            }
    return out;
}

}  // namespace

TEST_F(ShippedScenesTest, EveryLabelFitsItsBoxInEveryLanguage) {
    std::vector<std::string> failures;
    for (const char* scene : {"Consent", "Main", "CrashScene", "Gyrelle"}) {
        SCOPED_TRACE(scene);
        restart();
        ASSERT_TRUE(eng().loadSceneNow(scene));
        frames(5);
        auto manager = LocalizationManager::instance;
        ASSERT_TRUE(manager) << scene;
        for (int index = 0; index < 86; ++index) {
            manager->SetLanguage(index);
            frames(1);
            for (auto& failure : labelsThatDoNotFit(eng(), LocalizationManager::LanguageName))
                failures.push_back(std::move(failure));
        }
    }
    const size_t shown = std::min<size_t>(failures.size(), 40);
    EXPECT_EQ(failures.size(), 0u) << [&] {
        std::string list;
        for (size_t i = 0; i < shown; ++i) list += failures[i] + "\n";
        return list;
    }();
}
