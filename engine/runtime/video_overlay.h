#pragma once
// The full-screen overlay of the game's own video network: while a rewarded video shows it
// covers everything with the video's clip (a ball bouncing down a turning tower, with a looping
// jingle at the network's application volume), the seconds left in a round badge with a ring of
// the time left, and a round close control in the top-right corner that ends the video early; the game sees no
// touches meanwhile. While the mediation test suite is open it shows, in the texts the game gave
// the network, its name and state, each partner and its state, the video's state and a close
// button, the only control that closes it.

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/text/text_engine.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

class Engine;
class Input;
class ScriptedVideoNetwork;
struct OverlayDrawList;

class VideoOverlay : public EngineSystem {
public:
    VideoOverlay(Engine& engine, Input* input, ScriptedVideoNetwork& network)
        : engine_(engine), input_(input), network_(network) {}

    // Pixels per overlay point: the density's, and at least a 360-point shorter side.
    static float unitFor(int width, int height, float dpi);
    // The video's close control in pixels (origin bottom-left) for a screen of this size.
    static void closeRect(int width, int height, float unit, Vector2& min, Vector2& max);
    // The test suite's close button.
    static void testSuiteCloseRect(int width, int height, float unit, Vector2& min, Vector2& max);

    // The clip's sound, a content path.
    static constexpr const char* kSoundClip = "sounds/video_jingle.wav";

    // After the input system: takes the touches while the overlay covers the screen.
    void beginFrame() override;
    // Starts the clip's sound when a video has begun to show, follows the application volume,
    // and stops it when the video has ended or been closed.
    void syncSound();
    // Adds the overlay's quads to the frame; VideoOverlayDrawing calls it after the UI's.
    void draw();
    // The voice of the clip's sound; 0 while none plays.
    VoiceId soundVoice() const { return voice_; }

private:
    void drawVideo(OverlayDrawList& out, int width, int height, float unit);
    // Text fitted to a box (pixels, origin bottom-left) on one row, in the UI's glyphs; nothing
    // without the UI.
    void writeText(OverlayDrawList& out, const std::string& text, Vector2 boxMin, Vector2 boxSize, float size,
                   TextAnchor align, const Color& color);
    void drawTestSuite(OverlayDrawList& out, int width, int height, float unit);
    void stopSound();

    Engine& engine_;
    Input* input_;
    ScriptedVideoNetwork& network_;
    int shownFrames_ = 0;
    Ref<AudioClip> clip_;  // held: the voice plays from it
    VoiceId voice_ = 0;
    float voiceVolume_ = 0;
    bool soundMissing_ = false;
};

// Runs the video overlay in the layout phase (sound, then drawing); added after the UI so that
// it covers the UI too.
class VideoOverlayDrawing : public EngineSystem {
public:
    explicit VideoOverlayDrawing(std::shared_ptr<VideoOverlay> overlay) : overlay_(std::move(overlay)) {}
    void layout() override {
        overlay_->syncSound();
        overlay_->draw();
    }

private:
    std::shared_ptr<VideoOverlay> overlay_;
};

}  // namespace engine
