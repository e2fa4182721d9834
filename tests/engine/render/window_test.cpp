// Window sizing: the default window shrinks to fit the screen, keeping its shape.

#include "engine/render/window.h"

#include <gtest/gtest.h>

namespace {

TEST(FitWindowSize, KeepsWhatFitsAndShrinksTheRestKeepingTheShape) {
    struct Case {
        int width, height, areaWidth, areaHeight, fitWidth, fitHeight;
    } cases[] = {
        {720, 1280, 2560, 1440, 720, 1280},  // fits with room for the panels
        {720, 1280, 1920, 1080, 559, 994},   // a laptop screen
        {720, 1280, 1536, 2048, 720, 1280},  // a tall screen takes it as it is
        {1280, 720, 1366, 768, 1256, 707},   // a wide window on a small screen
        {720, 1280, 0, 0, 720, 1280},        // no usable area reported
    };
    for (const Case& c : cases) {
        auto [w, h] = engine::fitWindowSize(c.width, c.height, c.areaWidth, c.areaHeight);
        EXPECT_NEAR(w, c.fitWidth, 1) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_NEAR(h, c.fitHeight, 1) << c.areaWidth << "x" << c.areaHeight;
    }
}

}  // namespace
