// The rewarded-video link of the shipped "Gyrelle" scene against the game's own network: the
// store's identifiers and preferences, the order of the network's set-up, the first video
// requested once per scene, a failed load, and a scene that has been left.
#include "spiral_test_support.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/screen.h"
#include "engine/runtime/video_overlay.h"
#include "spiral/helix_ads_script.h"
#include "spiral/helix_audio.h"
#include "spiral/helix_game.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace spiraltest;
using engine::ScriptedVideoNetwork;
using engine::VideoOutcome;
using Gyrelle::HelixAdsScript;

namespace {

// Runs the scene against a scripted network that records its calls and plays prepared outcomes. A
// test sets the options, restarts, loads the scene, and then reads the record or presses the
// popup's button as a player would.
class AdsTest : public SpiralTest {
protected:
    ScriptedVideoNetwork& network() { return *eng().service<ScriptedVideoNetwork>(); }
    // Looked up on each call and not kept, because a restart or a scene reload replaces the
    // object.
    HelixAdsScript& ads() { return *eng().findObjectOfType<HelixAdsScript>(true); }
    Gyrelle::HelixGame& game() { return *eng().findObjectOfType<Gyrelle::HelixGame>(true); }
    // The options are read when the runtime starts, so they are set before the restart. Anything
    // stored in the scene or the network before this call is lost.
    void restartAs(const std::string& store, bool debug, std::vector<VideoOutcome> outcomes = {}) {
        options().config.store = store;
        options().config.debug = debug;
        options().config.videoOutcomes = std::move(outcomes);
        restart();
    }
    // Returns at once if no load was started and gives up after 200 frames, so a load that fails
    // cannot hang the test. It asserts nothing; callers check isLoaded() themselves where it
    // matters.
    void waitForLoadToEnd() {
        for (int frame = 0; frame < 200 && network().loadsStarted() > 0 && !network().isLoaded(); ++frame) frames(1);
    }
    std::vector<std::string> lines;
    // Members are initialised in order of declaration, so lines must stay above this one: the
    // callback writes to it from the moment it is added.
    int sink = log::addSink([this](const LogLine& line) { lines.push_back(line.text); });
    void TearDown() override {
        // The callback holds a pointer to this fixture, so it is removed before the fixture goes
        // away, and before the base shuts the runtime down and logs on.
        log::removeSink(sink);
        SpiralTest::TearDown();
    }
    // Compares whole lines; a message with anything added to it does not count.
    bool logged(const std::string& text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }
};

TEST_F(AdsTest, TheStoreChoosesItsIdentifiersAndTheDebugBuildTheTestOnes) {
    struct Case {
        const char* store;
        bool debug;
        const char* appId;
        const char* rewarded;
        const char* partner;
    };
    // The app identifier follows the platform, so amazon and googleplay share one. A debug build
    // swaps only the two ad unit identifiers and keeps the app identifier.
    const Case cases[] = {
        {"amazon", false, "gyrelle-android-app", "gyrelle-amazon-rewarded", "gyrelle-amazon-partner"},
        {"googleplay", false, "gyrelle-android-app", "gyrelle-play-rewarded", "gyrelle-play-partner"},
        {"apple", true, "gyrelle-ios-app", "test-ios-rewarded", "test-ios-partner"},
        {"googleplay", true, "gyrelle-android-app", "test-android-rewarded", "test-android-partner"},
        {"huawei", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.store) + (c.debug ? " debug" : ""));
        restartAs(c.store, c.debug);
        // Drops what the restart logged, so that the checks below see only messages from loading
        // this scene.
        lines.clear();
        loadGyrelle();
        EXPECT_EQ(prefs().getString(HelixAdsScript::kStoreKey), c.store);
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(prefs().getInt(HelixAdsScript::kDebugKey, -1), c.debug ? 1 : 0);
        EXPECT_FALSE(prefs().hasPendingChanges()) << "both are flushed";
        EXPECT_EQ(ads().appId, c.appId);
        EXPECT_EQ(ads().rewardedAdUnitId, c.rewarded);
        EXPECT_EQ(ads().partnerAdUnitId, c.partner);
        // Partners first, then the network; the first completed refresh requests the first video.
        EXPECT_EQ(network().calls(), (std::vector<std::string>{"partner 1", std::string("partner 2 ") + c.partner,
                                                               std::string("initialize ") + c.appId,
                                                               std::string("load ") + c.rewarded}));
        EXPECT_FALSE(network().testSuiteOpen());
        // These messages belong to debug builds: they must appear there and be absent elsewhere.
        EXPECT_EQ(logged("GM >>> Helix: Got remote settings!"), c.debug);
        EXPECT_EQ(logged("GM >>> Helix: Get a rewarded"), c.debug);
    }
}

// The suite opens with the app identifier and the game's texts in the player's language; only
// its close button closes it.
TEST_F(AdsTest, TheTestSuiteOpensWithTheAppIdentifierWhenAsked) {
    // Set before the scene loads, so that its texts are looked up in this language.
    prefs().setString("Language", "French");
    ASSERT_TRUE(eng().loadSceneNow("Gyrelle"));
    // Set after loading but before the first frame, in time for the set-up that runs during the
    // frames below.
    ads().showMediationTestSuites = true;
    frames(2);
    EXPECT_TRUE(network().testSuiteOpen());
    // Fourth in the record, after the two partner calls and the initialisation, in the place where
    // the first video request stands when no suite is asked for.
    EXPECT_EQ(network().calls().at(3), "test suite gyrelle-android-app");
    const engine::TestSuiteTexts& texts = network().testSuiteTexts();
    EXPECT_EQ(texts.title, LocalizationManager::LookUp("Mediation Test Suite"));
    // The comparison above would also hold if both sides fell back to the English key, so this one
    // makes sure that a translation was found.
    EXPECT_NE(texts.title, "Mediation Test Suite") << "translated";
    EXPECT_EQ(texts.close, "Fermer");

    Input& in = *Input::of(eng());
    // Press and release fall in separate frames, so that each phase is seen by itself.
    auto tap = [&](Vector2 at) {
        in.pushTouch(0, TouchPhase::Began, at);
        frames(1);
        in.pushTouch(0, TouchPhase::Ended, at);
        frames(1);
    };
    const Screen& screen = Screen::of(eng());
    tap({screen.width / 2.0f, screen.height / 2.0f});
    EXPECT_TRUE(network().testSuiteOpen()) << "a tap on a row";
    Vector2 min, max;
    // The overlay's own layout function gives the button's corners, so the tap at their midpoint
    // follows the button at whatever size the screen has.
    engine::VideoOverlay::testSuiteCloseRect(screen.width, screen.height,
                                             engine::VideoOverlay::unitFor(screen.width, screen.height, screen.dpi), min, max);
    tap({(min.x + max.x) / 2, (min.y + max.y) / 2});
    EXPECT_FALSE(network().testSuiteOpen());
}

TEST_F(AdsTest, OnlyTheFirstCompletedRefreshRequestsAVideo) {
    loadGyrelle();
    ASSERT_TRUE(ads().didRequestRewarded());
    EXPECT_EQ(network().loadsStarted(), 1);
    // Repeats the refresh in two ways, through the settings service and by calling the handler
    // directly; neither may start a second load.
    eng().service<engine::RemoteSettings>()->forceUpdate();
    frames(3);
    ads().checkRewardedAdFromRemoteSettings();
    EXPECT_EQ(network().loadsStarted(), 1);
}

TEST_F(AdsTest, AFailedLoadWaitsForTheNextClose) {
    for (VideoOutcome outcome : {VideoOutcome::NoFill, VideoOutcome::FailedLoad}) {
        SCOPED_TRACE(engine::videoOutcomeName(outcome));
        restartAs("googleplay", false, {outcome});
        Tower& t = loadGyrelle();
        // Waits a further 60 frames beyond the load, so that an automatic retry would show in the
        // count.
        frames(network().loadFrames + 60);
        EXPECT_FALSE(network().isLoaded());
        EXPECT_EQ(network().loadsStarted(), 1) << "not retried";
        // Losing the ball opens the popup. Its button finds no video to show and the title says
        // so.
        t.onHitBadPlatform.invoke();
        game().popup->adButton->onClick.invoke();
        EXPECT_EQ(game().popup->titleText->key, "No Video");
    }
}

// The network's video object outlives the scene: a left scene's handlers are gone, and the close
// of a video shown in the next scene continues that scene's game once.
TEST_F(AdsTest, ALeftSceneNeverActsOnLaterVideos) {
    loadGyrelle();
    waitForLoadToEnd();
    // The number for one loaded scene, taken as the measure for the count after the reload.
    ASSERT_EQ(network().handlerCount(), 2u);
    game().ReloadScene();
    // Cleared by hand so that the lookup below cannot return the left scene's tower.
    Tower::registered.reset();
    frames(3);
    waitForLoadToEnd();
    ASSERT_TRUE(network().isLoaded());
    EXPECT_EQ(network().handlerCount(), 2u) << "only the loaded scene's handlers";

    Tower& t = tower();
    const int passed = t.platformsPassed;
    t.onHitBadPlatform.invoke();
    game().popup->adButton->onClick.invoke();
    // The bound keeps a video that never ends from hanging the test.
    for (int frame = 0; frame < 600 && network().showing(); ++frame) frames(1);
    EXPECT_TRUE(game().watchedAd());
    // If the left scene's handlers were still attached, the close would be handled twice and the
    // count would rise by more than one.
    EXPECT_EQ(t.platformsPassed, passed + 1) << "one continue";
}

}  // namespace

namespace {

// While a video shows the game gets no touch; a tap on the close control ends it without the
// reward, and the touches return to the game.
TEST_F(AdsTest, TheOverlayTakesTheTouchesAndItsCloseControlEndsTheVideo) {
    Tower& t = loadGyrelle();
    // Long enough that the video cannot run out during the taps, so only the close control can end
    // it.
    network().videoFrames = 300;
    waitForLoadToEnd();
    t.onHitBadPlatform.invoke();
    game().popup->adButton->onClick.invoke();
    ASSERT_TRUE(network().showing());
    Input& in = *Input::of(eng());
    auto tap = [&](Vector2 at) {
        // The touch goes in through the normal input, but while the overlay holds it the game's
        // count stays 0 and the touch appears among the captured ones.
        in.pushTouch(0, TouchPhase::Began, at);
        frames(1);
        EXPECT_EQ(in.touchCount(), 0) << "the game sees no touch";
        EXPECT_EQ(in.capturedTouches().size(), 1u);
        in.pushTouch(0, TouchPhase::Ended, at);
        frames(1);
    };
    tap({50, 50});
    EXPECT_TRUE(network().showing()) << "a tap beside the close control";
    const Screen& screen = Screen::of(eng());
    Vector2 min, max;
    engine::VideoOverlay::closeRect(screen.width, screen.height, engine::VideoOverlay::unitFor(screen.width, screen.height, screen.dpi), min, max);
    tap({(min.x + max.x) / 2, (min.y + max.y) / 2});
    EXPECT_FALSE(network().showing());
    EXPECT_EQ(game().popup->titleText->key, "Ad Skipped");
    // Input is handed back in the frame after the close, not at the moment of the tap.
    frames(1);
    EXPECT_FALSE(in.captured());
}

}  // namespace

namespace {

// The spiral scene with sound: the null output, or OpenAL Soft's "No Output" device.
class VideoSoundTest : public AdsTest {
protected:
    void configure(RuntimeOptions& options) override {
        AdsTest::configure(options);
        options.services.audio = true;
    }
    // Breaks the ball and shows the loaded video; its sound's voice.
    VoiceId showVideo(int videoFrames) {
        Tower& t = loadGyrelle();
        // Set before the button is pressed, so that the video about to start has this length.
        network().videoFrames = videoFrames;
        waitForLoadToEnd();
        t.onHitBadPlatform.invoke();
        game().popup->adButton->onClick.invoke();
        // The overlay starts its sound while a frame runs, so the voice is asked for only
        // afterwards. A voice of 0 means that nothing plays.
        frames(1);
        EXPECT_TRUE(network().showing());
        return runtime().videoOverlay()->soundVoice();
    }
    AudioBackend& backend() { return AudioSystem::of(eng())->backend(); }
};

// The jingle starts with the video, loops at the game's sound setting, and stops at the video's
// end or its early close.
TEST_F(VideoSoundTest, TheClipsSoundPlaysWhileTheVideoShows) {
    struct Case {
        std::optional<int> volume;
        bool closedEarly;
        float played;
    };
    // With no stored setting the jingle plays at full volume. With the setting at 0 it still gets
    // a voice and loops, only at volume 0, so the checks on playing hold in all three cases.
    for (const Case& c : {Case{std::nullopt, false, 1}, Case{1, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.volume.value_or(-1)) + (c.closedEarly ? " closed early" : " watched"));
        restart();
        // Written after the restart and before the scene is loaded by showVideo; the case without
        // a value leaves the key unset.
        if (c.volume) prefs().setInt(Gyrelle::HelixAudio::kVolumeKey, *c.volume);
        const VoiceId voice = showVideo(120);
        ASSERT_NE(voice, 0u);
        // The cast to a reference throws if another backend is in use, which fails the test
        // instead of reading the wrong type.
        auto& null = dynamic_cast<NullAudioBackend&>(backend());
        EXPECT_TRUE(null.isPlaying(voice));
        ASSERT_TRUE(null.params(voice));
        EXPECT_TRUE(null.params(voice)->loop);
        EXPECT_FLOAT_EQ(null.params(voice)->volume, c.played);
        frames(30);
        EXPECT_TRUE(null.isPlaying(voice)) << "plays on while the video shows";
        if (c.closedEarly) {
            // The overlay notices the close during the next frame and only then stops the voice.
            network().closeVideo();
            frames(1);
        } else {
            // About 90 of the 120 frames are left, so 200 is ample.
            for (int frame = 0; frame < 200 && network().showing(); ++frame) frames(1);
        }
        EXPECT_FALSE(network().showing());
        EXPECT_FALSE(null.isPlaying(voice));
        EXPECT_EQ(runtime().videoOverlay()->soundVoice(), 0u);
    }
}

class VideoSoundOpenAlTest : public VideoSoundTest {
protected:
    // The driver choice is put into the environment before the backend is created, since OpenAL
    // Soft reads it when it starts up. It applies to the whole process and is not taken back
    // afterwards.
    void configure(RuntimeOptions& options) override {
        VideoSoundTest::configure(options);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        std::string error;
        // The error text is not examined; the test looks at the name of the backend in use and
        // skips itself if that is not OpenAL.
        options.audioOutput = engine::createOpenAlAudioBackend(error);
    }
};

TEST_F(VideoSoundOpenAlTest, TheJinglePlaysThroughOpenAl) {
    if (backend().name() != "openal") GTEST_SKIP() << "OpenAL Soft has no null output here";
    const VoiceId voice = showVideo(120);
    ASSERT_NE(voice, 0u) << "the clip loaded and a source took it";
    EXPECT_TRUE(backend().isPlaying(voice));
    // Closes the video long before its 120 frames are over, so the silence below comes from the
    // close and not from the clip's end.
    network().closeVideo();
    frames(1);
    EXPECT_FALSE(backend().isPlaying(voice));
}

}  // namespace
