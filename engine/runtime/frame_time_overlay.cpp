/*
 * Measures frames as the gap between successive beginFrame calls and draws the gaps as bars.
 * beginFrame stores them in a ring buffer even while the chart is hidden, so showing it reveals
 * past frames at once. layout then turns the ring into quads on the renderer's overlay list, with
 * the last finished frame as the newest bar.
 */
#include "engine/runtime/frame_time_overlay.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kBarWidth = 1.5f;      // points
constexpr float kChartHeight = 60.0f;  // points for 1/20 s
constexpr float kTallest = 1.0f / 20;
const Color kBackground{0, 0, 0, 0.55f};
const Color kGood{0.35f, 0.85f, 0.4f, 1};
const Color kSlow{0.95f, 0.75f, 0.2f, 1};
const Color kBad{0.95f, 0.3f, 0.25f, 1};
const Color kMark{1, 1, 1, 0.5f};
}  // namespace

void FrameTimeChart::add(float seconds) {
    seconds_[size_t(next_)] = std::max(0.0f, seconds);
    // Once the ring is full, next_ is also the slot of the oldest time, which the next call
    // overwrites.
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
}

void FrameTimeChart::draw(OverlayDrawList& out, Vector2 topLeft, float unit) const {
    float width = float(kFrames) * kBarWidth * unit, height = kChartHeight * unit;
    Vector2 bottomLeft{topLeft.x, topLeft.y - height};
    out.addQuad(nullptr, bottomLeft, {topLeft.x + width, topLeft.y}, {0, 0}, {1, 1}, kBackground);
    // Oldest on the left.
    for (int i = 0; i < count_; ++i) {
        // Adding kFrames keeps the index from going negative: with a full ring and next_ = 5, i =
        // 0 gives (5 - 120 + 0 + 120) % 120 = 5, the oldest.
        float s = seconds_[size_t((next_ - count_ + i + kFrames) % kFrames)];
        float h = std::min(s / kTallest, 1.0f) * height;
        // A ring that is not yet full leaves its gap on the left, so the newest bar stays at the
        // right edge.
        float x = bottomLeft.x + float(kFrames - count_ + i) * kBarWidth * unit;
        // The limits are slightly looser than the marks, so timer jitter such as 16.9 ms still
        // counts as good.
        const Color& c = s <= 1.0f / 58 ? kGood : s <= 1.0f / 29 ? kSlow : kBad;
        out.addQuad(nullptr, {x, bottomLeft.y}, {x + kBarWidth * unit * 0.8f, bottomLeft.y + h}, {0, 0}, {1, 1}, c);
    }
    for (float mark : {1.0f / 60, 1.0f / 30}) {
        float y = bottomLeft.y + mark / kTallest * height;
        out.addQuad(nullptr, {bottomLeft.x, y}, {bottomLeft.x + width, y + std::max(1.0f, unit)}, {0, 0}, {1, 1}, kMark);
    }
}

void FrameTimeOverlay::beginFrame() {
    auto now = std::chrono::steady_clock::now();
    // The first call has no earlier reading and adds nothing.
    if (last_) chart_.add(std::chrono::duration<float>(now - *last_).count());
    last_ = now;
    if (input_ && input_->getKeyDown(Key::F3)) shown_ = !shown_;
}

void FrameTimeOverlay::layout() {
    if (!shown_) return;
    RenderSystem* renderer = RenderSystem::of(engine_);
    if (!renderer) return;
    const Screen& screen = Screen::of(engine_);
    float unit = std::max(1.0f, screen.dpi / 160.0f);
    chart_.draw(renderer->overlay(), {8 * unit, float(screen.height) - 8 * unit}, unit);
}

}  // namespace engine
