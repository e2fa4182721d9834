/*
 * Feeds pointer, key and text events into the input service and checks what it reports frame by
 * frame. Tests first hand over events, then run a frame, then read the state, because events show
 * up in the queries once a frame has run. Mouse and finger events become touches with phases, and
 * scripted touches enter by their own call. The fixture runs an engine with only the input service
 * switched on.
 */
#include "engine/core/engine.h"
#include "tests/support/runtime_fixture.h"
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Input;
using engine::Key;
using engine::PointerAction;
using engine::PointerEvent;
using engine::PointerSource;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

// The device number tells fingers apart; mouse events leave it at 0.
PointerEvent pointer(PointerSource source, PointerAction action, Vector2 at, int64_t device = 0) {
    PointerEvent e;
    e.source = source;
    e.action = action;
    e.position = at;
    e.device = device;
    return e;
}

class InputTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        // This replaces the whole set of services, so it must come before input is switched on.
        options.services = engine::RuntimeServices::none();
        options.services.input = true;
    }
    void SetUp() override {
        RuntimeTest::SetUp();
        // The runtime is asked for its input only after the base set-up has run. The pointer is
        // borrowed, not owned.
        input = runtime().input();
    }

    Input* input = nullptr;

    void frame() { frames(1); }
    void mouse(PointerAction action, Vector2 at) { input->handle(pointer(PointerSource::Mouse, action, at)); }
};

TEST_F(InputTest, MouseDrivesTheFirstTouchThroughEveryPhase) {
    // One frame: the events delivered before it and the touch expected after it. With touches at 0
    // the remaining fields are not checked.
    struct Step {
        const char* what;
        std::vector<std::pair<PointerAction, Vector2>> events;
        int touches;
        TouchPhase phase;
        Vector2 position, delta;
    };
    // The steps share one input object and build on each other, so their order matters. Deltas
    // cover a whole frame: in "dragged" two moves lead from (10, 20) to (16, 30), giving one delta
    // of (6, 10).
    const Step steps[] = {
        {"hover makes no touch", {{PointerAction::Move, {5, 5}}}, 0, TouchPhase::Began, {}, {}},
        {"press", {{PointerAction::Down, {10, 20}}}, 1, TouchPhase::Began, {10, 20}, {0, 0}},
        {"held still", {}, 1, TouchPhase::Stationary, {10, 20}, {0, 0}},
        {"dragged", {{PointerAction::Move, {14, 25}}, {PointerAction::Move, {16, 30}}}, 1, TouchPhase::Moved, {16, 30}, {6, 10}},
        {"move to the same place", {{PointerAction::Move, {16, 30}}}, 1, TouchPhase::Stationary, {16, 30}, {0, 0}},
        {"released", {{PointerAction::Up, {18, 31}}}, 1, TouchPhase::Ended, {18, 31}, {2, 1}},
        {"gone", {}, 0, TouchPhase::Began, {}, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (auto& [action, at] : s.events) mouse(action, at);
        frame();
        // This must stop the test on a mismatch, since the first touch is read next.
        ASSERT_EQ(input->touchCount(), s.touches);
        if (!s.touches) continue;
        const Touch& t = input->getTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
    // The pointer position outlives the touch and stays where the button was released.
    EXPECT_EQ(input->mousePosition(), Vector2(18, 31));
}

TEST_F(InputTest, PressAndReleaseInOneFrameAreSeenOverTwoFrames) {
    mouse(PointerAction::Down, {1, 1});
    mouse(PointerAction::Move, {3, 1});
    mouse(PointerAction::Up, {4, 1});
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Began);
    // The first frame stops at the press and shows its position, although the later events were
    // already delivered.
    EXPECT_EQ(input->getTouch(0).position, Vector2(1, 1));
    EXPECT_TRUE(input->getMouseButtonDown(0));
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    // The movement after the press is not lost: it shows in the release frame.
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Ended);
    // Counted from the press at (1, 1) to the release at (4, 1).
    EXPECT_EQ(input->getTouch(0).deltaPosition, Vector2(3, 0));
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, FingersGetTheLowestFreeIdsAndKeepThem) {
    // Device numbers can be arbitrary. Finger ids are handed out in order of pressing, so 9001
    // becomes 0 and 42 becomes 1.
    input->handle(pointer(PointerSource::Touch, PointerAction::Down, {100, 100}, 9001));
    input->handle(pointer(PointerSource::Touch, PointerAction::Down, {200, 200}, 42));
    frame();
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->getTouch(0).fingerId, 0);
    EXPECT_EQ(input->getTouch(1).fingerId, 1);
    input->handle(pointer(PointerSource::Touch, PointerAction::Up, {100, 100}, 9001));
    // One frame reports the lifted finger as ended, the next one drops it.
    frame();
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    // Index and finger id are separate: the remaining finger moves to index 0 but keeps id 1.
    EXPECT_EQ(input->getTouch(0).fingerId, 1);
    // A new finger takes the freed id 0; the second finger keeps 1.
    input->handle(pointer(PointerSource::Touch, PointerAction::Down, {300, 300}, 7));
    frame();
    ASSERT_EQ(input->touchCount(), 2);
    // The new finger is listed last even though its id is the lower one.
    EXPECT_EQ(input->getTouch(1).fingerId, 0);
    EXPECT_EQ(input->getTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, ScriptedTouchesUseTheirOwnIdsAndPhases) {
    // The given id is used as it stands: 3, although 0 is free.
    input->pushTouch(3, TouchPhase::Began, {50, 60});
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).fingerId, 3);
    input->pushTouch(3, TouchPhase::Stationary, {50, 60});
    frame();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Stationary);
    input->pushTouch(3, TouchPhase::Moved, {70, 65});
    frame();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input->getTouch(0).deltaPosition, Vector2(20, 5));
    input->pushTouch(3, TouchPhase::Canceled, {70, 65});
    frame();
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Canceled);
    // Nothing was pushed for this frame, so the canceled touch disappears.
    frame();
    EXPECT_EQ(input->touchCount(), 0);
}

TEST_F(InputTest, FocusLossCancelsActiveTouches) {
    mouse(PointerAction::Down, {1, 1});
    frame();
    // No release event arrives; the cancel alone must end the touch, and it is still reported for
    // one frame.
    input->cancelTouches();
    frame();
    ASSERT_EQ(input->touchCount(), 1);
    EXPECT_EQ(input->getTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, KeysAndTextArePerFrame) {
    // The first flag means pressed, the second marks an auto-repeat.
    input->handle(engine::KeyEvent{Key::Escape, true, false});
    input->handle(engine::TextEvent{"h"});
    // These two bytes are one UTF-8 character. Text from several events is joined in order of
    // arrival.
    input->handle(engine::TextEvent{"\xC3\xA9"});
    frame();
    EXPECT_TRUE(input->getKeyDown(Key::Escape));
    EXPECT_TRUE(input->getKey(Key::Escape));
    EXPECT_EQ(input->inputString(), "h\xC3\xA9");
    input->handle(engine::KeyEvent{Key::Escape, true, true});  // auto-repeat
    frame();
    // A repeat keeps the key held but is not a new press.
    EXPECT_FALSE(input->getKeyDown(Key::Escape));
    EXPECT_TRUE(input->getKey(Key::Escape));
    EXPECT_EQ(input->inputString(), "");
    input->handle(engine::KeyEvent{Key::Escape, false, false});
    input->handle(engine::KeyEvent{Key::Backspace, true, false});
    input->handle(engine::KeyEvent{Key::Backspace, true, true});
    frame();
    EXPECT_TRUE(input->getKeyUp(Key::Escape));
    EXPECT_FALSE(input->getKey(Key::Escape));
    // A repeat in the same frame must not hide the press before it.
    EXPECT_TRUE(input->getKeyDown(Key::Backspace));
}

TEST(TouchPhaseNames, RoundTrip) {
    // The cast relies on the five phases being numbered 0 to 4 without gaps.
    for (int i = 0; i < 5; ++i) {
        TouchPhase parsed;
        ASSERT_TRUE(engine::parseTouchPhase(engine::touchPhaseName(TouchPhase(i)), parsed));
        EXPECT_EQ(parsed, TouchPhase(i));
    }
    TouchPhase out;
    // The round trip would pass with any consistent set of names, so one spelling is pinned here.
    EXPECT_TRUE(engine::parseTouchPhase("Ended", out));
    EXPECT_FALSE(engine::parseTouchPhase("tapped", out));
}

}  // namespace
