// Physical sizes through the pixel density and the canvas scaler, the safe area, and the
// slide-down panel.
#include "menu_test_support.h"

#include "foundation/lerper.h"
#include "menu/physical_size_ui.h"
#include "menu/rect_transform_extensions.h"
#include "menu/safe_area_handler.h"
#include "menu/simple_ddl.h"

using namespace menutest;

namespace {

// Adds one builder to the menu fixture. The expected numbers rest on that fixture's 1080 x 1920
// screen at 440 dpi, so changing either there changes the results here.
class LayoutTest : public MenuTest {
protected:
    // A canvas whose scaler maps `reference` with `match`, and a rectangle inside it.
    Ref<RectTransform> makeRectInCanvas(Vector2 reference, float match) {
        auto canvas = eng().createObject("Canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        auto scaler = canvas->addComponent<CanvasScaler>();
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        auto object = eng().createObject("Box", &canvas->transform());
        // Inactive while it is set up, so activation sees the finished anchors and offsets.
        object->setActive(false);
        auto rt = object->addComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        // With anchors stretched from 0 to 1, sizeDelta is the difference from the parent's size:
        // the box is 40 narrower and 60 shorter than the canvas. The four numbers differ, so a
        // value written to the wrong coordinate shows up.
        rt->sizeDelta = {-40, -60};
        rt->anchoredPosition = {5, 7};
        object->setActive(true);
        return rt;
    }
    // About 152.78 canvas units.
    static constexpr float kDefaultUnits = 0.3472222f * 440;  // at scale 1
};

TEST_F(LayoutTest, SettersWriteOneCoordinate) {
    using X = RectTransformExtensions;
    auto rt = makeRectInCanvas({1080, 1920}, 0);  // the screen is 1080 x 1920: scale 1
    // Taken before the first setter, to show that a write to one coordinate leaves its neighbours
    // alone.
    const Vector2 min = rt->offsetMin(), max = rt->offsetMax();

    // The flag chooses between inches (true) and canvas units (false): 0.5 inch x 440 dpi at scale
    // 1 is 220.
    X::SetLeft(*rt, 0.5f, true);  // 440 dpi
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 220);
    EXPECT_FLOAT_EQ(rt->offsetMin().y, min.y);
    EXPECT_EQ(rt->offsetMax(), max);

    // Insets from the top and right are stored negated in offsetMax: 10 units become -10, and 0.25
    // inch becomes -110.
    X::SetTop(*rt, 10, false);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, -10);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, max.x);
    X::SetRight(*rt, 0.25f, true);
    EXPECT_FLOAT_EQ(rt->offsetMax().x, -110);
    EXPECT_FLOAT_EQ(rt->offsetMax().y, -10);
    X::SetBottom(*rt, 12, false);
    EXPECT_FLOAT_EQ(rt->offsetMin().y, 12);
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 220);
    // Width and height go into sizeDelta as given, with no allowance for the stretched anchors.
    // They come last because a change of sizeDelta also moves the offsets checked above.
    X::SetWidth(*rt, 1, true);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 440);
    X::SetHeight(*rt, -30, false);
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, -30);
}

// The scale is reference over screen: a 540 wide reference on 1080 pixels gives 0.5, so one inch
// is 220 units. The blend must stay linear: for the fourth case a logarithmic one would give about
// 311 instead of 330.
TEST_F(LayoutTest, PhysicalSizeBlendsTheScalersRatiosLinearly) {
    struct Case { Vector2 reference; float match; float expected; };
    // Screen 1080 x 1920 at 440 dpi: W/w and H/h blended by m (clamped), times dpi x inches.
    const Case cases[] = {
        {{1080, 1920}, 0, 440},
        {{540, 1920}, 0, 220},
        {{540, 960}, 0.5f, 220},
        {{1080, 960}, 0.5f, 330},                 // (1 + (0.5 - 1) * 0.5)
        {{1080, 960}, 1, 220},
        {{1080, 960}, 3, 220},                    // m clamped to 1
        {{1080, 960}, -2, 440},                   // m clamped to 0
    };
    for (const Case& c : cases) {
        auto rt = makeRectInCanvas(c.reference, c.match);
        EXPECT_FLOAT_EQ(RectTransformExtensions::GetPhysicalSize(*rt, 1), c.expected) << c.reference << " " << c.match;
    }
}

TEST_F(LayoutTest, PhysicalSizeUIAppliesAfterItsFrameDelay) {
    auto rt = makeRectInCanvas({1080, 1920}, 0);
    auto& object = rt->gameObject();
    object.setActive(false);
    auto sizer = object.addComponent<PhysicalSizeUI>();
    sizer->dimension = PhysicalSizeUI::Dimension::Height;
    // The start frame and the next two leave -60 in place; the third frame after the start writes
    // 0.25 x 440 = 110.
    sizer->frameDelay = 3;
    sizer->sizeInInches = 0.25f;
    object.setActive(true);
    frames(1);  // the start step
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_FLOAT_EQ(rt->sizeDelta.y, -60) << "frame " << frame << " after the start";
        frames(1);
    }
    EXPECT_FLOAT_EQ(rt->sizeDelta.y, 110);

    // A bottom edge always gets the default size.
    auto bottom = makeRectInCanvas({1080, 1920}, 0);
    bottom->gameObject().setActive(false);
    auto edge = bottom->gameObject().addComponent<PhysicalSizeUI>();
    edge->dimension = PhysicalSizeUI::Dimension::Bottom;
    // One inch would give 440, but the component replaces the field itself with its default, as
    // the last check shows.
    edge->sizeInInches = 1;
    bottom->gameObject().setActive(true);
    frames(1);
    EXPECT_FLOAT_EQ(bottom->offsetMin().y, kDefaultUnits);
    EXPECT_FLOAT_EQ(edge->sizeInInches, 0.3472222f);
}

TEST_F(LayoutTest, SafeAreaAnchorsFollowTheNotch) {
    // The safe rectangle is x, y, width, height from the bottom left corner, so 120 pixels are cut
    // off at the top. The top anchor becomes 1800 / 1920 = 0.9375.
    device().setScreen({1080, 1920, 440, {0, 0, 1080, 1800}});
    auto rt = makeRectInCanvas({1080, 1920}, 0);
    rt->gameObject().setActive(false);
    auto handler = rt->gameObject().addComponent<Velmora::UI::SafeAreaHandler>();
    int fired = 0;
    // Added before activation; a later listener would miss the event fired on waking.
    handler->safeAreaChanged.addListener([&] { ++fired; });
    rt->gameObject().setActive(true);
    EXPECT_EQ(fired, 1) << "fired when created";
    fired = 0;
    EXPECT_EQ(rt->anchorMin, (Vector2{0, 0}));
    EXPECT_EQ(rt->anchorMax, (Vector2{1, 1800.0f / 1920}));
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -40) << "offsets stay";

    frames(5);
    EXPECT_EQ(fired, 0) << "an unchanged safe area fires nothing";

    // Turned to landscape with the notch on the left.
    device().setScreen({1920, 1080, 440, {120, 0, 1800, 1080}});
    // One frame is enough to notice the new area. The left anchor becomes 120 / 1920 = 0.0625 and
    // the right one (120 + 1800) / 1920 = 1.
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(rt->anchorMin, (Vector2{120.0f / 1920, 0}));
    EXPECT_EQ(rt->anchorMax, (Vector2{1, 1}));
    EXPECT_EQ(handler->prevSafeArea, (ScreenRect{120, 0, 1800, 1080}));
    frames(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(LayoutTest, SlideDownPanelIgnoresTogglesWhileMoving) {
    eng().createObject("Tweens")->addComponent<Tools::Lerper>();
    auto rt = makeRectInCanvas({1080, 1920}, 0);
    // Both anchors sit on the middle of the top edge, so sizeDelta is the real size. The panel
    // slides by its height of 400: y = 0 is open, y = 400 is closed.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {600, 400};
    rt->anchoredPosition = {30, 0};
    auto panel = rt->gameObject().addComponent<SimpleDDL>();
    // The panel is still open after its start step and closes itself on the following frame,
    // keeping its x of 30.
    frames(1);  // start
    EXPECT_FALSE(panel->closed);
    frames(1);
    EXPECT_TRUE(panel->closed);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 400);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 30);

    panel->Toggle();
    EXPECT_TRUE(panel->moving);
    frames(6);  // 0.1 s
    panel->Toggle();  // dropped
    // The bound of 20 frames keeps a panel that never stops from hanging the test.
    for (int i = 0; i < 20 && panel->moving; ++i) frames(1);
    EXPECT_FALSE(panel->moving);
    EXPECT_FALSE(panel->closed);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);
    // Half a second more, so that a press that was queued rather than dropped would have time to
    // close the panel again.
    frames(30);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0) << "the second press did nothing";

    panel->Toggle();
    frames(30);
    EXPECT_TRUE(panel->closed);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 400);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 30);
}

}  // namespace
