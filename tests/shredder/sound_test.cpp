/*
 * Builds an AudioManager with three silent channels and checks its three rules: breaking sounds
 * are capped, knocks do not overlap, and the sound switch persists. The tests count frames at 60 a
 * second against clips that last 1 s, so their frame counts depend on that length. The choice
 * passes from one manager to the next through the stored "Volume" preference, which is read when a
 * manager starts.
 */
#include "shredder_test_support.h"

#include "engine/audio/audio_source.h"
#include "shredder/audio_manager.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class Sound : public shreddertest::ShredderTest {
protected:
    // The object stays inactive while its channels and lists are filled in, so the manager starts
    // with all of them set. The single frame at the end lets that start happen before a test looks
    // at the result.
    Ref<AudioManager> makeManager(int maxCount = 3) {
        auto o = eng().createObject("Audio");
        o->setActive(false);
        auto manager = o->addComponent<AudioManager>();
        auto channel = [&](const char* name, float volume) {
            auto c = eng().createObject(name, &o->transform())->addComponent<AudioSource>();
            c->playOnAwake = false;
            c->volume = volume;
            return c;
        };
        manager->shredderSource = channel("Shredder", 1);
        manager->soundsSource = channel("Sounds", 1);
        // A volume other than 1 or 0 shows whether the manager has touched this channel.
        manager->hitSource = channel("Hit", 0.4f);
        manager->maxCount = maxCount;
        AudioClipList list;
        list.clips = {Ref<AudioClip>(AudioClip::silent(1.0f)), Ref<AudioClip>(AudioClip::silent(1.0f))};
        // All four lists hold the same 1 s clips, so timing does not depend on the sound type or
        // on which clip is picked.
        manager->sounds = {list, list, list, list};
        manager->disabledMarker = eng().createObject("Marker", &o->transform());
        o->setActive(true);
        runFrames(1);
        return manager;
    }
};

TEST_F(Sound, BreakingSoundsAreCappedUntilAClipEnds) {
    auto manager = makeManager(3);
    // Four requests against a limit of three: the last one is dropped.
    for (int i = 0; i < 4; ++i) manager->PlaySound(SoundType::Glass);
    EXPECT_EQ(manager->playingCount(), 3);
    runFrames(30);  // half a second: still counted
    manager->PlaySound(SoundType::Wood);
    EXPECT_EQ(manager->playingCount(), 3);
    // 30 + 40 frames are about 1.17 s, so the three clips have ended and their places are free
    // again.
    runFrames(40);  // past the clips' length of 1 s
    EXPECT_EQ(manager->playingCount(), 0);
    manager->PlaySound(SoundType::Wood);
    EXPECT_EQ(manager->playingCount(), 1);
}

TEST_F(Sound, KnocksDoNotOverlap) {
    auto manager = makeManager();
    manager->PlayHit();
    EXPECT_TRUE(manager->hitSource->isPlaying());
    runFrames(30);
    manager->PlayHit();  // dropped: the first still plays
    // Had the second knock restarted the clip at 0.5 s, it would still play here at 1.17 s and end
    // only at 1.5 s.
    runFrames(40);
    EXPECT_FALSE(manager->hitSource->isPlaying());
}

TEST_F(Sound, ToggleStoresTheChoiceAndTheNextStartApplies) {
    auto manager = makeManager();
    EXPECT_FALSE(manager->disabledMarker->activeSelf());
    EXPECT_FLOAT_EQ(manager->hitSource->volume, 0.4f);
    manager->ToggleSound();
    EXPECT_EQ(manager->shredderSource->volume, 0.0f);
    EXPECT_EQ(manager->soundsSource->volume, 0.0f);
    EXPECT_FLOAT_EQ(manager->hitSource->volume, 0.4f);  // untouched until the next start
    EXPECT_TRUE(manager->disabledMarker->activeSelf());
    // The default of -1 tells a missing preference from a stored 0.
    EXPECT_EQ(prefs().getInt("Volume", -1), 0);
    destroyImmediate(manager->gameObjectRef());
    auto next = makeManager();
    // makeManager set this channel to 0.4 again, so the zero comes from the start reading the
    // preference.
    EXPECT_EQ(next->hitSource->volume, 0.0f);
    EXPECT_TRUE(next->disabledMarker->activeSelf());
    next->ToggleSound();
    EXPECT_EQ(prefs().getInt("Volume", -1), 1);
    EXPECT_FALSE(next->disabledMarker->activeSelf());
}

}  // namespace
