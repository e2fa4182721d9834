/*
 * Checks what a play environment does as it starts, runs and is destroyed: fog, tutorial, level
 * statistics, rating prompt and events. One fixture wires up a menu with a tutorial and a rating
 * dialog, while the other has no menu and traces the events through listeners. The tests make an
 * environment, run frames so that it starts and updates, then call DestroyEnvironment and read the
 * client's statistics. Menu, client and audio manager sit in static instances, which the fixtures
 * reset between tests. The last test covers a separate looping bucket animation.
 */
#include "shredder_test_support.h"

#include "backend/request_encoding.h"
#include "backend/shredder_api_client.h"
#include "engine/audio/audio_source.h"
#include "engine/render/render_settings.h"
#include "shredder/audio_manager.h"
#include "menu/menu.h"
#include "menu/rate_us.h"
#include "shredder/bucket_fix.h"
#include "shredder/tutorial.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class EnvironmentTest : public shreddertest::ShredderTest {
protected:
    void SetUp() override {
        ShredderTest::SetUp();
        auto menuObject = eng().createObject("Menu");
        // The menu stays inactive while its references are filled in, and is activated only once
        // they are complete. The tutorial and rating objects are switched off themselves, so
        // activating their parent does not show them.
        menuObject->setActive(false);
        menu_ = menuObject->addComponent<Menu>();
        auto tutorialObject = eng().createObject("Tutorial", &menuObject->transform());
        tutorialObject->setActive(false);
        menu_->tutorial = tutorialObject->addComponent<Tutorial>();
        auto rateObject = eng().createObject("RateUs", &menuObject->transform());
        rateObject->setActive(false);
        menu_->rateUs = rateObject->addComponent<RateUs>();
        menuItem_ = eng().createObject("MenuItem", &menuObject->transform());
        gameItem_ = eng().createObject("GameItem", &menuObject->transform());
        menu_->menuItems = {menuItem_};
        menu_->gameItems = {gameItem_};
        menuObject->setActive(true);
        // Registered, so a submission fails at once without a back end and keeps "Stats".
        prefs().setInt("ApiInit", 1);
        client_ = eng().createObject("Client")->addComponent<ShredderApiClient>();
    }
    void TearDown() override {
        // The static references would otherwise carry this test's components over into the next
        // one.
        Menu::instance.reset();
        ShredderApiClient::instance.reset();
        ShredderTest::TearDown();
    }
    // Sets the colour while the object is inactive, so the environment already has it when
    // activation wakes it. The default, zero in all four channels, means no fog.
    Ref<Environment> makeEnvironment(const Color& fog = {0, 0, 0, 0}) {
        auto o = eng().createObject("Env");
        o->setActive(false);
        auto env = o->addComponent<Environment>();
        env->fog = fog;
        o->setActive(true);
        return env;
    }
    Ref<Menu> menu_;
    Ref<SceneObject> menuItem_, gameItem_;
    Ref<ShredderApiClient> client_;
};

TEST_F(EnvironmentTest, FogFollowsTheColour) {
    struct Case { Color fog; bool on; };
    // Alpha alone is enough to turn fog on, as the second case shows. A red of 1e-6 with zero
    // alpha still counts as no colour, so the comparison with zero has a tolerance.
    const Case cases[] = {{{0, 0, 0, 0}, false}, {{0, 0, 0, 1}, true}, {{0.3f, 0.4f, 0.5f, 1}, true},
                          {{1e-6f, 0, 0, 0}, false}};
    for (const Case& c : cases) {
        // Without this entry the environment would count as a first play and start the tutorial.
        prefs().setInt("TutorialDone", 1);
        auto env = makeEnvironment(c.fog);
        runFrames(1);
        EXPECT_EQ(RenderSettings::of(eng()).fog, c.on) << c.fog;
        EXPECT_TRUE(RenderSettings::of(eng()).environmentUpdated());
        // Removed at once rather than at the end of a frame, so the next case does not run with
        // two environments alive.
        destroyImmediate(env->gameObjectRef());
    }
}

TEST_F(EnvironmentTest, FirstPlayStartsTheTutorialAndRecordsNoStatistic) {
    auto env = makeEnvironment();
    runFrames(1);
    EXPECT_EQ(menu_->currentLevel, -1);
    EXPECT_TRUE(menu_->tutorial->gameObject().activeSelf());
    EXPECT_EQ(menu_->tutorial->state, Tutorial::State::Drag);
    env->DestroyEnvironment();
    // Removal is deferred: DestroyEnvironment only takes the object away at the end of a frame, so
    // the reference turns false after this one.
    runFrames(1);
    EXPECT_FALSE(env);
    EXPECT_TRUE(client_->stats.level_stat.empty());
    EXPECT_FALSE(prefs().hasKey("Stats")) << "nothing submitted";
    EXPECT_TRUE(menuItem_->activeSelf());
    EXPECT_FALSE(gameItem_->activeSelf());
}

TEST_F(EnvironmentTest, LeavingRecordsWholeSecondsAndSubmits) {
    prefs().setInt("TutorialDone", 1);
    menu_->currentLevel = 3;
    auto env = makeEnvironment();
    runFrames(1);
    // 125.9 s of game time later (the clock follows game time).
    for (int i = 0; i < 1259; ++i) eng().frame(0.1f);
    env->DestroyEnvironment();
    // No frame runs between the call and this check, so the statistic has to be recorded inside
    // DestroyEnvironment itself.
    ASSERT_EQ(client_->stats.level_stat.size(), 1u);
    EXPECT_EQ(client_->stats.level_stat[0].level, 3);
    EXPECT_EQ(client_->stats.level_stat[0].time_spent, 125);
    EXPECT_EQ(prefs().getString("Stats"), wireJson(client_->stats)) << "submitted and kept after the failure";
}

TEST_F(EnvironmentTest, RatingOpensOnceAfterItsSecondsOfPlay) {
    prefs().setInt("TutorialDone", 1);
    auto env = makeEnvironment();
    // 595 frames are about 59.5 s, just short of the prompt. Ten more bring the total to about
    // 60.5 s, which opens it. The margin of half a second on each side absorbs the rounding of
    // repeated 0.1 s steps.
    for (int i = 0; i < 595; ++i) eng().frame(0.1f);
    EXPECT_EQ(menu_->rateUs->timesOpened(), 0);
    for (int i = 0; i < 10; ++i) eng().frame(0.1f);
    EXPECT_EQ(menu_->rateUs->timesOpened(), 1);
    env->DestroyEnvironment();
    runFrames(1);
    auto next = makeEnvironment();
    // About 70 s in a second environment would be long enough again, so the unchanged count shows
    // that the prompt does not repeat for each environment.
    for (int i = 0; i < 700; ++i) eng().frame(0.1f);
    EXPECT_EQ(menu_->rateUs->timesOpened(), 1);
}

// Without a menu: the environment tells its listeners what happens, in order, and its
// statistic carries the level a listener gave it.
class EnvironmentEvents : public shreddertest::ShredderTest {
protected:
    void TearDown() override {
        for (auto& unlisten : unlisten_) unlisten();
        ShredderApiClient::instance.reset();
        AudioManager::instance.reset();
        ShredderTest::TearDown();
    }
    // Adds a listener that logs the event's name with the machine's state at that moment, then
    // runs the optional extra action. It reads machine_ unchecked, so that must be set before an
    // event fires. The events outlive the fixture and the listener captures it, hence the stored
    // removal that TearDown runs.
    void listen(engine::Event<Environment&>& event, std::string name, std::function<void(Environment&)> also = {}) {
        const int id = event.addListener([this, name, also](Environment& environment) {
            trace_.push_back(name + (machine_->isPlaying() ? " (machine on)" : " (machine off)"));
            if (also) also(environment);
        });
        unlisten_.push_back([&event, id] { event.removeListener(id); });
    }
    std::vector<std::string> trace_;
    std::vector<std::function<void()>> unlisten_;
    Ref<AudioSource> machine_;
};

TEST_F(EnvironmentEvents, StartPlayAndTeardownInOrder) {
    auto client = eng().createObject("Client")->addComponent<ShredderApiClient>();
    auto sound = eng().createObject("Sound");
    auto manager = sound->addComponent<AudioManager>();
    machine_ = sound->addComponent<AudioSource>();
    // With automatic play off and the clip looping, neither waking nor reaching the clip's end can
    // change the state, so the on and off in the trace come from the environment.
    machine_->playOnAwake = false;
    machine_->clip = Ref<AudioClip>(AudioClip::silent(10));
    machine_->loop = true;
    manager->shredderSource = machine_;

    // The level is given from inside the started event, and the statistic at the end must still
    // carry it.
    listen(Environment::Started, "started", [](Environment& environment) { environment.setLevel(6); });
    listen(Environment::Playing, "playing");
    listen(Environment::TearingDown, "tearing down");
    auto root = eng().createObject("Env");
    auto env = root->addComponent<Environment>();
    EXPECT_EQ(env->level(), -1) << "no level until someone says so";
    runFrames(2);
    env->DestroyEnvironment();
    runFrames(1);

    // It plays on until it is removed at the end of the teardown's frame.
    const std::vector<std::string> expected = {"started (machine on)", "playing (machine on)", "playing (machine on)",
                                               "tearing down (machine on)", "playing (machine off)"};
    EXPECT_EQ(trace_, expected);
    ASSERT_EQ(client->stats.level_stat.size(), 1u);
    EXPECT_EQ(client->stats.level_stat[0].level, 6);
    EXPECT_FALSE(machine_->isPlaying());
}

TEST_F(EnvironmentTest, BucketSlidesAndRepeats) {
    auto o = eng().createObject("Bucket");
    o->transform().setLocalPosition({1, 2, 3});
    auto bucket = o->addComponent<BucketFix>();
    bucket->totalTime = 2;
    bucket->finalZPos = 7;
    // From z 3 to 7 in 2 s is 0.5 per 0.25 s frame. The first frame shows the start itself, the
    // eighth 6.5, and the ninth is back at 3, so the end value 7 is not reached with these frames.
    const float expected[] = {3, 3.5f, 4, 4.5f, 5, 5.5f, 6, 6.5f, 3, 3.5f};
    for (float z : expected) {
        eng().frame(0.25f);
        EXPECT_FLOAT_EQ(o->transform().localPosition().z, z);
        EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1);
    }
}

}  // namespace
