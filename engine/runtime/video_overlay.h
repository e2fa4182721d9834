#pragma once
// The full-screen overlay of the game's own video network: while a rewarded video shows it
// covers everything with the video's clip (a ball bouncing down a turning tower), the seconds
// left as large digits with a progress bar, and a close control in the top-right corner that
// ends the video early; the game sees no touches meanwhile. While the mediation test suite is
// open it shows the network's state and one row per partner (green: initialised); a tap closes it.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"

#include <memory>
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
    // The close control's rectangle in pixels (origin bottom-left) for a screen of this size.
    static void closeRect(int width, int height, float unit, Vector2& min, Vector2& max);

    // After the input system: takes the touches while the overlay covers the screen.
    void beginFrame() override;
    // Adds the overlay's quads to the frame; VideoOverlayDrawing calls it after the UI's.
    void draw();

private:
    void drawVideo(OverlayDrawList& out, int width, int height, float unit) const;
    void drawTestSuite(OverlayDrawList& out, int width, int height, float unit) const;

    Engine& engine_;
    Input* input_;
    ScriptedVideoNetwork& network_;
    int shownFrames_ = 0;
};

// Draws the video overlay in the layout phase; added after the UI so that it covers the UI too.
class VideoOverlayDrawing : public EngineSystem {
public:
    explicit VideoOverlayDrawing(std::shared_ptr<VideoOverlay> overlay) : overlay_(std::move(overlay)) {}
    void layout() override { overlay_->draw(); }

private:
    std::shared_ptr<VideoOverlay> overlay_;
};

}  // namespace engine
