/*
 * Checks the arithmetic that turns anchors, offsets, pivots and canvas scale into rectangles,
 * against numbers worked out by hand. The RectMath tests hang a child under a fixed parent and
 * read its geometry, either straight from its fields or after frames() has run a layout pass that
 * exchanges positions with the transform. The later tests cover the scaler's ratio, the canvas
 * rectangle on another screen size, and a horizontal group whose row is then resized by a fitter.
 * Changed fields reach transforms and grouped children at the next frames().
 */
#include "engine/core/dump.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/horizontal_layout_group.h"
#include "ui_test_support.h"

namespace uitest {
namespace {

using engine::Rect;

// Parent 400 x 300 with its pivot at the centre (local rectangle -200..200, -150..150).
class RectMath : public UiTest {
protected:
    // The base SetUp has to run first, since it creates the engine that makeCanvas() and
    // makeRect() build into.
    void SetUp() override {
        UiTest::SetUp();
        auto canvas = makeCanvas();
        parent = makeRect("Parent", canvas->transform(), {0, 0}, {400, 300});
    }
    Ref<RectTransform> child(Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size, Vector2 pivot) {
        auto rt = makeRect("Child", parent->transform(), position, size, anchorMin, anchorMax);
        rt->pivot = pivot;
        return rt;
    }
    Ref<RectTransform> parent;
};

// A side is the anchor span times the parent's side plus sizeDelta, and the rectangle starts at
// minus pivot times size. In the last case the span is 0.75 - 0.25, so the width is 0.5 * 400 + 0
// = 200 and x is -1 * 200. Its pivot lands at the right end of the span, -200 + 0.75 * 400 = 100.
TEST_F(RectMath, AnchorsOffsetsSizeDeltaAndPivot) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        Rect rect;                        // own local rectangle
        Vector2 pivotInParent;            // where the transform's origin goes
        // Distances of the lower-left and upper-right corners from their own anchors. In the first
        // case x gives 10 - 0.5 * 100 = -40 and 10 + 0.5 * 100 = 60.
        Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f},
         {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
        {"stretched, inset by 10", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f},
         {-190, -140, 380, 280}, {0, 0}, {10, 10}, {-10, -10}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {5, -5}, {80, 40}, {0, 1},
         {0, -40, 80, 40}, {-195, 145}, {5, -45}, {85, -5}},
        {"bottom strip, pivot at its bottom", {0, 0}, {1, 0}, {0, 0}, {0, 60}, {0.5f, 0},
         {-200, 0, 400, 60}, {0, -150}, {0, 0}, {0, 60}},
        {"anchor span with pivot off centre", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {1, 0},
         {-200, 0, 200, 300}, {100, -150}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = child(c.anchorMin, c.anchorMax, c.anchoredPosition, c.sizeDelta, c.pivot);
        // No frame runs in this loop, so the getters have to answer from the current fields
        // without a layout pass.
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_EQ(rt->pivotPositionInParent(), c.pivotInParent);
        EXPECT_EQ(rt->offsetMin(), c.offsetMin);
        EXPECT_EQ(rt->offsetMax(), c.offsetMax);
        engine::destroyImmediate(rt->gameObjectRef());
    }
}

// The uneven pivot makes this strict: changing sizeDelta alone would move both corners. For the
// top inset, sizeDelta.y becomes -10 and anchoredPosition.y has to become 0.8 * -10 = -8, or the
// lower edge would shift.
TEST_F(RectMath, SettingOneCornerKeepsTheOther) {
    auto rt = child({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.3f, 0.8f});
    // Top inset of 10: the upper-right offset's y becomes -10, its x and the lower-left stay.
    rt->setOffsetMax({rt->offsetMax().x, -10});
    EXPECT_EQ(rt->offsetMax(), Vector2(0, -10));
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(rt->rect().height, 290);
    rt->setOffsetMin({25, rt->offsetMin().y});
    EXPECT_EQ(rt->offsetMin(), Vector2(25, 0));
    EXPECT_EQ(rt->offsetMax(), Vector2(0, -10));
    EXPECT_FLOAT_EQ(rt->rect().width, 375);
    // Axis 0 is the width. The anchors span all 400 units of the parent, so a width of 100 needs
    // sizeDelta.x = 100 - 400.
    rt->setSizeWithCurrentAnchors(0, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -300);
}

TEST_F(RectMath, LayoutWritesThePivotIntoTheTransformAndTakesOverMovesFromCode) {
    auto rt = child({0, 1}, {0, 1}, {5, -5}, {80, 40}, {0, 1});
    rt->transform().setLocalPosition({0, 0, 3});
    frames();
    // The anchor is the parent's top-left corner (-200, 150), and adding (5, -5) gives the pivot's
    // place.
    EXPECT_EQ(rt->transform().localPosition(), engine::Vector3(-195, 145, 3));  // z stays the transform's
    // The canvas root sits at the screen's centre; world positions are screen pixels here.
    EXPECT_EQ(rt->transform().position(), engine::Vector3(540 - 195, 960 + 145, 3));
    // Code moves the transform: the layout keeps the move as a change of anchored position.
    rt->transform().translate({10, 20, 0});
    frames();
    EXPECT_EQ(rt->anchoredPosition, Vector2(15, 15));
    EXPECT_EQ(rt->transform().localPosition(), engine::Vector3(-185, 165, 3));
    // The parent's size drives stretched children at the next pass.
    auto stretched = child({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    // The parent has point anchors, so sizeDelta is its whole width, and the child with full
    // anchors and no sizeDelta takes all of it.
    parent->sizeDelta = {600, 300};
    frames();
    EXPECT_FLOAT_EQ(stretched->rect().width, 600);
}

TEST_F(RectMath, ScreenRectInDumps) {
    auto rt = child({0, 0}, {0, 0}, {0, 0}, {50, 20}, {0, 0});
    // Scaling works outward from the pivot, which sits on the parent's lower-left corner, so that
    // corner stays put while 50 x 20 doubles.
    rt->transform().setLocalScale({2, 2, 1});
    frames();
    engine::Rect screen;
    ASSERT_TRUE(engine::screenRectOf(*rt, screen));
    // Parent's lower-left corner is at canvas (-200, -150), screen (340, 810); scaled twice.
    EXPECT_EQ(screen, Rect(340, 810, 100, 40));
    auto dump = engine::dumpObject(rt->gameObject());
    EXPECT_EQ(dump["screen_rect"], engine::Json::parse("[340, 810, 100, 40]"));
}

TEST(CanvasScaler, BlendsWidthAndHeightRatiosLinearly) {
    struct Case {
        Vector2 reference, screen;
        float match, unitsPerPixel;
    };
    const Case cases[] = {
        {{1080, 1920}, {720, 1280}, 0, 1.5f},       // width: 1080 / 720
        {{1080, 1920}, {1440, 1920}, 0, 0.75f},     // width
        {{1080, 1920}, {1440, 1920}, 1, 1.0f},      // height: 1920 / 1920
        {{1080, 1920}, {1440, 1920}, 0.5f, 0.875f}, // linear blend, not logarithmic
        {{1080, 1920}, {1440, 1920}, 3, 1.0f},      // weight clamped to 1
    };
    for (const Case& c : cases) {
        engine::CanvasScaler scaler;
        scaler.referenceResolution = c.reference;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(scaler.unitsPerPixel(c.screen), c.unitsPerPixel);
        EXPECT_FLOAT_EQ(scaler.pixelsPerUnit(c.screen), 1 / c.unitsPerPixel);
    }
    engine::CanvasScaler constant;
    constant.uiScaleMode = engine::UiScaleMode::ConstantPixelSize;
    constant.scaleFactor = 2;
    EXPECT_FLOAT_EQ(constant.pixelsPerUnit({720, 1280}), 2);
}

TEST_F(UiTest, CanvasCoversTheScreenInCanvasUnits) {
    auto canvas = makeCanvas();
    engine::Screen::of(eng()) = {720, 1280, 440};
    // The canvas was built for the fixture's screen, so a pass is needed to pick up the new size.
    // Both ratios are 1.5 here, which makes the match weight irrelevant. Canvas units count from
    // the centre: (0 - 360) * 1.5 = -540.
    frames();
    auto rt = canvas->getComponent<RectTransform>();
    EXPECT_EQ(rt->rect(), Rect(-540, -960, 1080, 1920));  // 1.5 units per pixel
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1 / 1.5f);
    EXPECT_EQ(canvas->screenToCanvas({0, 0}), Vector2(-540, -960));
    EXPECT_EQ(canvas->canvasToScreen({540, 960}), Vector2(720, 1280));
}

TEST_F(UiTest, HorizontalLayoutGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
    auto canvas = makeCanvas();
    auto row = makeRect("Row", canvas->transform(), {0, 0}, {500, 100});
    auto group = row->gameObject().addComponent<engine::HorizontalLayoutGroup>();
    group->padding = {20, 30, 10, 5};
    group->spacing = 10;
    auto a = makeRect("A", row->transform(), {0, 0}, {100, 40});
    auto b = makeRect("B", row->transform(), {0, 0}, {50, 60});
    auto hidden = makeRect("Hidden", row->transform(), {0, 0}, {70, 70});
    // An inactive child takes neither width nor a gap; if it counted, the free width below would
    // shrink by 70 + 10.
    hidden->gameObject().setActive(false);

    struct Case {
        engine::TextAnchor alignment;
        float ax, bx;    // left edges in the row's space (row spans -250..250)
        float aTop, bTop;  // top edges (row spans -50..50; 85 high inside the padding)
    };
    // Free width: 500 - 20 - 30 - (100 + 10 + 50) = 290.
    const Case cases[] = {
        {engine::TextAnchor::UpperLeft, -230, -120, 40, 40},
        {engine::TextAnchor::MiddleCenter, -85, 25, 17.5f, 27.5f},
        {engine::TextAnchor::LowerRight, 60, 170, -5, 15},
    };
    // For MiddleCenter, A's left edge is -250 + 20 + 290 / 2 = -85, and its top is 50 - 10 - (85 -
    // 40) / 2 = 17.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        group->childAlignment = c.alignment;
        frames();
        auto leftAndTop = [](const Ref<RectTransform>& rt) {
            // Going through the rectangle's own edges keeps the result independent of the child's
            // pivot.
            Vector2 p = rt->pivotPositionInParent();
            return Vector2{p.x + rt->rect().x, p.y + rt->rect().yMax()};
        };
        EXPECT_FLOAT_EQ(leftAndTop(a).x, c.ax);
        EXPECT_FLOAT_EQ(leftAndTop(b).x, c.bx);
        EXPECT_FLOAT_EQ(leftAndTop(a).y, c.aTop);
        EXPECT_FLOAT_EQ(leftAndTop(b).y, c.bTop);
        EXPECT_EQ(a->rect().size(), Vector2(100, 40));
    }
    // A fitter sizes the row to its children: 20 + 100 + 10 + 50 + 30.
    row->gameObject().addComponent<engine::ContentSizeFitter>()->horizontalFit = engine::FitMode::PreferredSize;
    frames();
    EXPECT_FLOAT_EQ(row->rect().width, 210);
    // Force-expand with control shares the free width out.
    row->gameObject().getComponent<engine::ContentSizeFitter>()->setEnabled(false);
    // The fitter has replaced the row's width with 210, so the 500 is put back by hand once it is
    // disabled.
    row->sizeDelta = {500, 100};
    // The 290 free units are split evenly, 145 on top of each child's own width.
    group->childControlWidth = group->childForceExpandWidth = true;
    frames();
    EXPECT_FLOAT_EQ(a->rect().width, 100 + 145);
    EXPECT_FLOAT_EQ(b->rect().width, 50 + 145);
}

}  // namespace
}  // namespace uitest
