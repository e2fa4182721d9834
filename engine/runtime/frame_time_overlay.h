#pragma once
// The frame-time overlay: F3 shows or hides a strip chart of the last frames' times in the
// top-left corner, drawn over everything (one bar per frame, green within 1/60 s, amber within
// 1/30 s, red above; marks at both). Windows only: headless frames have no real duration.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"

#include <array>
#include <chrono>
#include <optional>

namespace engine {

class Engine;
class Input;
struct OverlayDrawList;

// The last kFrames frame times and their chart.
class FrameTimeChart {
public:
    static constexpr int kFrames = 120;
    void add(float seconds);
    int count() const { return count_; }
    // Appends the chart's quads with its top-left corner at `topLeft` (pixels, origin
    // bottom-left), `unit` pixels per point.
    void draw(OverlayDrawList& out, Vector2 topLeft, float unit) const;

private:
    std::array<float, kFrames> seconds_{};
    int next_ = 0, count_ = 0;
};

class FrameTimeOverlay : public EngineSystem {
public:
    FrameTimeOverlay(Engine& engine, Input* input) : engine_(engine), input_(input) {}
    bool shown() const { return shown_; }
    void setShown(bool shown) { shown_ = shown; }
    const FrameTimeChart& chart() const { return chart_; }

    void beginFrame() override;
    void layout() override;

private:
    Engine& engine_;
    Input* input_;
    bool shown_ = false;
    FrameTimeChart chart_;
    std::optional<std::chrono::steady_clock::time_point> last_;
};

}  // namespace engine
