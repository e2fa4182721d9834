// The frame-time overlay: F3 toggles it; its chart draws one bar per frame coloured by budget.

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_frame.h"
#include "engine/runtime/frame_time_overlay.h"

#include <gtest/gtest.h>

namespace {

using engine::FrameTimeChart;

// Each pass of the loop presses F3, steps a frame, releases it and steps another. Only the press
// may change the state, so the release must leave it as it was.
TEST(FrameTimeOverlay, F3ShowsAndHidesIt) {
    engine::Engine engine;
    auto input = engine::Input::install(engine);
    auto overlay = std::make_shared<engine::FrameTimeOverlay>(engine, input.get());
    engine.addSystem(overlay);
    engine.frame(1.0f / 60);
    EXPECT_FALSE(overlay->shown());
    for (bool expected : {true, false}) {
        input->handle(engine::KeyEvent{engine::Key::F3, true, false});
        engine.frame(1.0f / 60);
        EXPECT_EQ(overlay->shown(), expected);
        input->handle(engine::KeyEvent{engine::Key::F3, false, false});
        engine.frame(1.0f / 60);
        EXPECT_EQ(overlay->shown(), expected) << "a held key toggles once";
    }
    // Five frames have run, one up front and two in each of the two passes, which gives four times
    // between them. Frames are timed while the overlay is hidden too.
    EXPECT_EQ(overlay->chart().count(), 4) << "every frame after the first is timed";
}

TEST(FrameTimeChart, OneBarPerFrameColouredByBudgetOldestLeftAndCapped) {
    FrameTimeChart chart;
    // One time for each colour: 10 ms is within 16.7 ms, 25 ms is within 33.3 ms and 200 ms is
    // above both.
    for (float s : {0.010f, 0.025f, 0.2f}) chart.add(s);
    engine::OverlayDrawList out;
    chart.draw(out, {0, 100}, 1);
    // Background, three bars, the 1/60 s and 1/30 s marks: six quads of six vertices.
    ASSERT_EQ(out.vertices.size(), 36u);
    // Quad 0 is the background, so the bars are quads 1 to 3.
    auto quad = [&](int i) { return &out.vertices[size_t(i) * 6]; };
    auto top = [&](int i) {
        float y = 0;
        for (int v = 0; v < 6; ++v) y = std::max(y, quad(i)[v].position.y);
        return y;
    };
    const engine::Color* colours[] = {&quad(1)->color, &quad(2)->color, &quad(3)->color};
    EXPECT_GT(colours[0]->g, colours[0]->r) << "green within 1/60 s";
    EXPECT_GT(colours[1]->g, 0.5f) << "amber within 1/30 s";
    EXPECT_GT(colours[1]->r, 0.5f);
    EXPECT_LT(colours[2]->g, 0.5f) << "red above";
    EXPECT_LT(quad(1)->position.x, quad(3)->position.x) << "oldest on the left";
    EXPECT_LT(top(1), top(2));
    EXPECT_FLOAT_EQ(top(3), 100) << "a long frame stops at the chart's top";

    // Three bars are already in the chart, so this adds well past the limit, and the count has to
    // stop at kFrames.
    for (int i = 0; i < FrameTimeChart::kFrames + 5; ++i) chart.add(0.01f);
    EXPECT_EQ(chart.count(), FrameTimeChart::kFrames);
}

}  // namespace
