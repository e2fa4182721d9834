/*
 * Checks the tweens that Lerper runs from its static calls: which values reach the callback, in
 * which frame, and when the finish action fires. The fixture starts a bare engine with one host
 * object, and its recorders collect values, finishes and a combined log. A tween delivers its
 * start value inside the call and then one value per frame until it finishes. Frame times are
 * chosen by hand, so the expected sequences can be worked out exactly. The frame run before a call
 * matters, because its length is the first step.
 */
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "foundation/lerper.h"
#include "foundation/register_foundation_types.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using ShredderGame::Tools::Lerper;

namespace {

// The engine core alone.
class LerperTest : public testsupport::RuntimeTest {
protected:
    void configure(RuntimeOptions& options) override { options.services = RuntimeServices::none(); }
    void SetUp() override {
        // The component type is registered before the engine starts and before the host asks for a
        // Lerper.
        ShredderGame::registerFoundationTypes(TypeRegistry::global());
        RuntimeTest::SetUp();
        host_ = eng().createObject("Tweens");
        // The static calls run their tweens on this component, so they depend on the host staying
        // active.
        host_->addComponent<Lerper>();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Lerper::instance.reset();
    }

    // Runs frames of `dt` and records, per frame, the values delivered in it ("|" marks a frame).
    void loggedFrames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            log_.push_back("|");
            frames(1, dt);
        }
    }
    // Feeds both lists: values_ for numeric comparison and log_ for order. std::to_string writes
    // six decimals, which is why the expected logs contain text such as 2.500000.
    std::function<void(float)> recordValue() {
        return [this](float v) { values_.push_back(v), log_.push_back(std::to_string(v)); };
    }
    std::function<void()> recordFinish() {
        return [this] { ++finished_, log_.push_back("done"); };
    }

    Ref<SceneObject> host_;
    std::vector<float> values_;
    std::vector<std::string> log_;
    int finished_ = 0;
};

struct ValueCase {
    const char* name;
    float time;
    float dt;
    bool smooth;
    std::vector<float> expected;  // values from the call on, one per frame; the last one repeats in the finish
    int framesToFinish;           // frames after the call until onFinished
};

// The call happens inside a frame of `dt`, so the step made by the call subtracts that frame time.
TEST_F(LerperTest, ValueSequencesFollowTheFrameTimes) {
    // The smooth figures fit this rule: fraction left = linear fraction left times the square root
    // of the previous fraction left. With 0.25 s frames that is 0.75, then 0.5 * sqrt(0.75) =
    // 0.4330, giving 10 * (1 - 0.4330) = 5.6699. The end value appears twice when the frames
    // divide the time exactly, once at fraction 0 and once with the finish. In the 0.2 s case the
    // time runs out between frames, so 10 comes only once.
    const ValueCase cases[] = {
        {"linear, 0.25 s frames", 1, 0.25f, false, {0, 2.5f, 5, 7.5f, 10, 10}, 5},
        {"smooth, 0.25 s frames", 1, 0.25f, true, {0, 2.5f, 5.6699f, 8.3546f, 10, 10}, 5},
        // Fractions still to go 1, 0.6, 0.1549, then the finish.
        {"smooth, 0.5 s in 0.2 s frames", 0.5f, 0.2f, true, {0, 4, 8.4508f, 10}, 3},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        values_.clear();
        finished_ = 0;
        // Makes the current frame time c.dt, since the call takes its first step from it.
        frames(1, c.dt);
        Lerper::LerpFloat(0, 10, c.time, recordValue(), recordFinish(), c.smooth);
        ASSERT_EQ(values_.size(), 1u);
        EXPECT_FLOAT_EQ(values_[0], 0) << "the first value is delivered inside the call";
        frames(1, c.dt);
        // Together with the frame before, this runs framesToFinish - 1 frames, for example 1 + 3 =
        // 4 of 5. The next one must then be the finishing frame.
        for (int f = 2; f < c.framesToFinish && finished_ == 0; ++f) frames(1, c.dt);
        EXPECT_EQ(finished_, 0) << "not finished one frame early";
        frames(1, c.dt);
        EXPECT_EQ(finished_, 1);
        ASSERT_EQ(values_.size(), c.expected.size());
        for (size_t i = 0; i < values_.size(); ++i) EXPECT_NEAR(values_[i], c.expected[i], 2e-3f) << "value " << i;
        // Three spare frames would expose a tween that goes on after its finish.
        loggedFrames(3, c.dt);
        EXPECT_EQ(values_.size(), c.expected.size()) << "nothing after the finish";
        EXPECT_EQ(finished_, 1);
    }
}

TEST_F(LerperTest, OneValueAndTheFinishPerFrame) {
    frames(1, 0.25f);
    log_.push_back("call");
    Lerper::LerpFloat(0, 10, 1, recordValue(), recordFinish(), false);
    loggedFrames(6, 0.25f);
    // In the finishing frame the end value comes before the finish action, so that action can rely
    // on the target being in place. The last bar has nothing after it: the tween is gone.
    const std::vector<std::string> expected = {"call", "0.000000", "|", "2.500000", "|", "5.000000", "|", "7.500000",
                                               "|", "10.000000", "|", "10.000000", "done", "|"};
    EXPECT_EQ(log_, expected);
}

// With no time to spend, the end value 7 is delivered once and the finish follows before the call
// returns. The start value 3 is skipped, and no tween is left for later frames.
TEST_F(LerperTest, ZeroAndNegativeTimeFinishInsideTheCall) {
    for (float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        values_.clear();
        finished_ = 0;
        Lerper::LerpFloat(3, 7, time, recordValue(), recordFinish(), true);
        ASSERT_EQ(values_.size(), 1u);
        EXPECT_EQ(values_[0], 7);
        EXPECT_EQ(finished_, 1);
        frames(1, 0.1f);
        EXPECT_EQ(values_.size(), 1u);
    }
}

TEST_F(LerperTest, WithoutAFinishActionTheEndIsStillDelivered) {
    frames(1, 0.25f);
    Lerper::LerpFloat(0, 1, 0.5f, recordValue(), nullptr, false);
    loggedFrames(4, 0.25f);
    // Two 0.25 s steps reach 1 at fraction 0, and the finishing frame delivers 1 again even though
    // there is no action to call.
    const std::vector<float> expected = {0, 0.5f, 1, 1};
    EXPECT_EQ(values_, expected);
}

// Both run to their end; the later one finishes last and leaves its value.
TEST_F(LerperTest, TwoTweensOnOneTargetBothRun) {
    float target = 0;
    int finishes = 0;
    frames(1, 0.25f);
    Lerper::LerpFloat(0, 10, 0.5f, [&](float v) { target = v; }, [&] { ++finishes; });
    frames(1, 0.25f);
    Lerper::LerpFloat(100, 20, 0.5f, [&](float v) { target = v; }, [&] { ++finishes; });
    EXPECT_EQ(target, 100);
    // Both tweens write to target in this frame and the later one runs second, so 60 remains
    // rather than 10. Starting order therefore decides who wins.
    frames(1, 0.25f);  // first: 10 (i = 0); second: 60
    EXPECT_EQ(target, 60);
    frames(1, 0.25f);  // first finishes with 10; second: 20 (i = 0)
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(target, 20);
    frames(1, 0.25f);
    EXPECT_EQ(finishes, 2);
    EXPECT_EQ(target, 20);
}

TEST_F(LerperTest, VectorAndOrientationBlendTowardsTheEnd) {
    std::vector<Vector3> positions;
    std::vector<Quaternion> turns;
    bool positionDone = false, turnDone = false;
    const Quaternion from = Quaternion::identity(), to = Quaternion::euler(0, 90, 0);
    frames(1, 0.25f);
    Lerper::LerpVector3({0, 0, 0}, {4, -8, 2}, 1, [&](Vector3 v) { positions.push_back(v); }, [&] { positionDone = true; });
    Lerper::LerpQuaternion(from, to, 1, [&](Quaternion q) { turns.push_back(q); }, [&] { turnDone = true; });
    frames(1, 0.25f);
    ASSERT_EQ(positions.size(), 2u);
    // A quarter of the way after one step: 4, -8 and 2 become 1, -2 and 0.5. The first step is the
    // same with or without smoothing, as the square root of 1 is 1.
    EXPECT_NEAR(positions[1].x, 1, 1e-5f);
    EXPECT_NEAR(positions[1].y, -2, 1e-5f);
    EXPECT_NEAR(positions[1].z, 0.5f, 1e-5f);
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], from);
    const Quaternion quarter = Quaternion::lerp(from, to, 0.25f);
    // A dot product of 1 between unit quaternions means the same orientation. The product of the
    // blend with itself is its squared length, which a plain linear blend would leave below 1.
    EXPECT_NEAR(Quaternion::dot(turns[1], quarter), 1, 1e-6f);
    EXPECT_NEAR(Quaternion::dot(turns[1], turns[1]), 1, 1e-5f) << "normalised";
    // One frame has run already, so these four reach the fifth, which finishes a 1 s tween. The
    // end values are compared exactly because the finish delivers the given end, not a computed
    // blend.
    for (int i = 0; i < 4; ++i) frames(1, 0.25f);
    EXPECT_TRUE(positionDone);
    EXPECT_TRUE(turnDone);
    EXPECT_EQ(positions.back(), (Vector3{4, -8, 2}));
    EXPECT_EQ(turns.back(), to);
}

TEST_F(LerperTest, DeactivatingTheHostStopsEveryTweenSilently) {
    frames(1, 0.25f);
    Lerper::LerpFloat(0, 10, 1, recordValue(), recordFinish(), false);
    Lerper::LerpFloat(0, 10, 1, recordValue(), recordFinish(), true);
    frames(1, 0.25f);
    // Two tweens with two values each: one from the call and one from the frame.
    EXPECT_EQ(values_.size(), 4u);
    // Stopping this way delivers neither the end value nor the finish action, so callers must not
    // count on the finish for cleanup.
    host_->setActive(false);
    loggedFrames(6, 0.25f);
    EXPECT_EQ(values_.size(), 4u);
    EXPECT_EQ(finished_, 0);
}

}  // namespace
