/*
 * Tests audio sources at three levels: playing state and sound parameters on the null backend, the
 * same calls on OpenAL Soft without a sound card, and clips read from sound files. Most of the
 * tests start sounds on a source, advance the engine by a counted number of frames, and then ask
 * the source or the backend what is still playing. Time is game time, so the frame counts
 * translate directly into seconds. The fixtures differ in which services and which audio output
 * they configure before the engine starts.
 */
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Ref;

// At 60 frames a second, 15 frames are 0.25 s and 120 frames are 2 s.
constexpr float kFrame = 1.0f / 60;

class AudioTest : public testsupport::RuntimeTest {
protected:
    // Shared with the engine through the options, so a test can look at the sounds that the engine
    // started on it.
    std::shared_ptr<engine::NullAudioBackend> out = std::make_shared<engine::NullAudioBackend>();
    Ref<AudioSource> source;

    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.audio = true;
        options.audioOutput = out;
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        source = eng().createObject("Speaker")->addComponent<AudioSource>();
        // Sounds then start only where a test starts them, which keeps the counts and sound
        // numbers predictable.
        source->playOnAwake = false;
    }
    void run(int count) { frames(count, kFrame); }
    static Ref<AudioClip> clip(float seconds) { return Ref<AudioClip>(AudioClip::silent(seconds)); }
};

TEST_F(AudioTest, NullBackendKeepsPlayingStateByGameTime) {
    struct Case {
        const char* what;
        float length, pitch;
        bool loop;
        int framesPlaying;  // still playing after this many frames, stopped one frame later
    };
    // The playing time is length divided by pitch. 1.0 / 2.0 is 0.5 s or 30 frames, so the sound
    // still plays after 29 and has stopped after 30; 0.5 / 0.5 is 1 s, which gives 59 and 60.
    const Case cases[] = {
        {"one second", 1.0f, 1.0f, false, 59},
        {"double pitch halves the time", 1.0f, 2.0f, false, 29},
        {"half pitch doubles it", 0.5f, 0.5f, false, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->clip = clip(c.length);
        source->pitch = c.pitch;
        source->play();
        EXPECT_TRUE(source->isPlaying());
        run(c.framesPlaying);
        EXPECT_TRUE(source->isPlaying());
        run(1);
        EXPECT_FALSE(source->isPlaying());
    }
}

TEST_F(AudioTest, LoopingPlaysUntilStopped) {
    source->clip = clip(0.25f);
    source->loop = true;
    source->play();
    run(120);
    EXPECT_TRUE(source->isPlaying());
    // 120 frames are 2 s, eight rounds of this clip, so time() has to be the position within the
    // current round and not the total time played.
    EXPECT_LT(source->time(), 0.25f);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndCountAsPlaying) {
    auto knock = clip(0.5f);
    source->playOneShot(knock);
    run(15);  // 0.25 s
    // The first shot covers 0 to 0.5 s and this one 0.25 to 0.75 s. Both play now, one is left at
    // 0.5 s, and none at 0.75 s, after 45 frames.
    source->playOneShot(knock);
    EXPECT_EQ(out->playingCount(), 2u);
    run(15);  // the first ends at 0.5 s
    EXPECT_EQ(out->playingCount(), 1u);
    EXPECT_TRUE(source->isPlaying());
    run(15);
    EXPECT_FALSE(source->isPlaying());
    // play() restarts the main clip but leaves one-shots alone; stop() ends everything.
    source->clip = clip(2);
    source->playOneShot(knock);
    source->play();
    source->play();
    // The one-shot and a single main sound. Were the second play() to add a sound instead of
    // restarting, the count would be 3.
    EXPECT_EQ(out->playingCount(), 2u);
    source->stop();
    EXPECT_EQ(out->playingCount(), 0u);
}

TEST_F(AudioTest, VolumeAndPitchReachSoundsAlreadyPlaying) {
    source->clip = clip(2);
    source->volume = 0.8f;
    source->play();
    source->playOneShot(clip(2), 0.5f);
    source->setVolume(0.5f);
    // Sounds are looked up by number in the order they were started, from 1: the main clip first,
    // then the one-shot.
    const auto* main = out->params(1);
    const auto* shot = out->params(2);
    ASSERT_TRUE(main && shot);
    EXPECT_FLOAT_EQ(main->volume, 0.5f);
    // A one-shot keeps its own scale on top of the source's volume: 0.5 * 0.5 = 0.25, down from
    // 0.8 * 0.5 = 0.4 at its start.
    EXPECT_FLOAT_EQ(shot->volume, 0.25f);
    // A plain field write is applied by the end of the frame.
    source->volume = 0;
    source->pitch = 1.5f;
    run(1);
    EXPECT_FLOAT_EQ(out->params(1)->volume, 0.0f);
    EXPECT_FLOAT_EQ(out->params(2)->pitch, 1.5f);
    source->setMute(true);
    // The volume was already 0 before muting, so raising it to 1 is what shows that mute wins.
    source->setVolume(1);
    EXPECT_FLOAT_EQ(out->params(1)->volume, 0.0f);
}

TEST_F(AudioTest, PlayOnAwakeAndDisableStop) {
    auto object = eng().createObject("Loop");
    // The object is inactive while the component is added, so the clip and the loop flag are in
    // place before activation starts the sound. Added to an active object, the source would wake
    // without a clip.
    object->setActive(false);
    auto loop = object->addComponent<AudioSource>();
    loop->clip = clip(1);
    loop->loop = true;
    object->setActive(true);
    EXPECT_TRUE(loop->isPlaying());
    object->setActive(false);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(out->playingCount(), 0u);
}

TEST_F(AudioTest, SourceWithoutClipPlaysNothing) {
    source->play();
    // An empty reference is accepted and starts no sound.
    source->playOneShot({});
    EXPECT_FALSE(source->isPlaying());
}

// The engine core alone: no audio system until a source needs one.
class NoAudioSystemTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override { options.services = engine::RuntimeServices::none(); }
};

TEST_F(NoAudioSystemTest, SourcesUseTheNullOne) {
    // Establishes that no audio system exists yet, so the one found after play() must have been
    // made on demand.
    ASSERT_EQ(engine::AudioSystem::of(eng()), nullptr);
    auto source = eng().createObject("Speaker")->addComponent<AudioSource>();
    source->clip = Ref<AudioClip>(AudioClip::silent(1));
    source->play();
    ASSERT_NE(engine::AudioSystem::of(eng()), nullptr);
    EXPECT_EQ(engine::AudioSystem::of(eng())->backend().name(), "null");
    EXPECT_TRUE(source->isPlaying());
}

// OpenAL Soft's "No Output" device: real sources and buffers, no sound card.
class OpenAlTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        // The driver variable above is set before the backend is created further down, because
        // OpenAL Soft has to find it when it opens its device.
        options.services = engine::RuntimeServices::none();
        options.services.audio = true;
        std::string error;
        options.audioOutput = engine::createOpenAlAudioBackend(error);
    }
};

TEST_F(OpenAlTest, PlaysOnTheNullOutputDevice) {
    // Whether the device could be opened shows in the backend's name, so a machine without the
    // null output skips the test instead of failing it.
    if (engine::AudioSystem::of(eng())->backend().name() != "openal") GTEST_SKIP() << "OpenAL Soft has no null output here";
    auto source = eng().createObject("Speaker")->addComponent<AudioSource>();
    source->clip = Ref<AudioClip>(AudioClip::silent(2));
    source->play();
    // Eight one-shots over the main clip ask for nine sounds at once, and the single stop() below
    // has to end them all.
    for (int i = 0; i < 8; ++i) source->playOneShot(source->clip);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

// Sound files in the test's content folder.
class AudioClipFileTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override { options.services = engine::RuntimeServices::none(); }

    // Writes a 16-bit WAV file of a sine wave into the content folder. A frame holds one sample
    // per channel, so the file lasts frames / rate seconds whatever the number of channels.
    void writeTone(const std::string& name, int frames, int channels, int rate) {
        const std::filesystem::path folder = options().contentFolder / "sounds";
        std::filesystem::create_directories(folder);
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open((folder / name).c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<short> samples(size_t(frames * channels));
        // The peak of 8000 stays well inside the 16-bit limit of 32767.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = short(8000 * std::sin(double(i) * 0.05));
        // The count is in frames, not samples; with two channels, passing the size of the vector
        // would read past its end.
        sf_writef_short(f, samples.data(), frames);
        sf_close(f);
    }
};

TEST_F(AudioClipFileTest, ClipsLoadByContentPathWithTheirLength) {
    engine::registerAudioTypes(engine::TypeRegistry::global());
    // 11025 frames at 22050 per second are 0.5 s. The stereo file holds 88200 samples but 44100
    // frames, so its length has to come out as 1 s and not 2.
    writeTone("knock.wav", 11025, 1, 22050);
    writeTone("loop.wav", 44100, 2, 44100);
    auto knock = eng().assets().load<AudioClip>("sounds/knock.wav");
    auto loop = eng().assets().load<AudioClip>("sounds/loop.wav");
    ASSERT_TRUE(knock && loop);
    EXPECT_FLOAT_EQ(knock->length(), 0.5f);
    EXPECT_EQ(loop->channels(), 2);
    EXPECT_FLOAT_EQ(loop->length(), 1.0f);
    std::string error;
    // A missing file gives an empty reference, and the message has to name the file asked for.
    EXPECT_FALSE(eng().assets().load<AudioClip>("sounds/missing.wav", &error));
    EXPECT_NE(error.find("missing.wav"), std::string::npos);
}

}  // namespace
