/*
 * Checks how coroutine sequences started on a component advance with the frames. Each coroutine of
 * Runner appends a word to steps whenever it resumes, so comparing that list after a call to
 * eng().frame() shows how far it got. Frame times are passed in by hand, which keeps the results
 * independent of the real clock.
 */
#include "core_test_support.h"

#include "engine/core/sequence.h"

using namespace engine;
using coretest::calls;

namespace {

class Sequences : public coretest::CoreTest {};

class Runner : public Component {
public:
    std::vector<std::string> steps;
    bool flag = false;

    Sequence frames() {
        steps.push_back("a");
        co_await nextFrame();
        steps.push_back("b");
        // Counts from the frame that resumed the coroutine: "b" comes in frame 1, nothing happens
        // in frame 2, and "c" comes in frame 3.
        co_await waitFrames(2);
        steps.push_back("c");
    }
    Sequence seconds(float s) {
        steps.push_back("wait");
        co_await waitSeconds(s);
        steps.push_back("done");
    }
    Sequence condition() {
        // The lambda is a local of the coroutine, so it lives across the wait; it captures this,
        // so the Runner must outlive the sequence.
        auto ready = [this] { return flag; };
        co_await waitUntil(ready);
        steps.push_back("flag");
    }
    Sequence forever() {
        for (;;) {
            steps.push_back("tick");
            co_await nextFrame();
        }
    }
};

TEST_F(Sequences, FirstStepRunsInsideStartThenFramesCount) {
    auto runner = eng().createObject("R")->addComponent<Runner>();
    runner->startSequence(runner->frames());
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"a"}));
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"a", "b"}));
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps.size(), 2u);
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(eng().sequences().runningCount(), 0u);
}

TEST_F(Sequences, SecondsOfGameTime) {
    struct Case { float wait; float frame; int framesUntilDone; };
    // 0.5 s at 0.25 s per frame ends on the second frame. A wait of zero still costs one frame,
    // and three float steps of 0.1 must be enough for 0.3.
    const Case cases[] = {{0.5f, 0.25f, 2}, {0.0f, 0.1f, 1}, {0.3f, 0.1f, 3}};
    for (const Case& c : cases) {
        auto runner = eng().createObject("R")->addComponent<Runner>();
        runner->startSequence(runner->seconds(c.wait));
        int frames = 0;
        // "wait" is already in the list when startSequence returns, so a size of 2 means "done"
        // has come. The cap of 100 turns a wait that never ends into a failure instead of a hang.
        while (runner->steps.size() < 2 && frames < 100) {
            eng().frame(c.frame);
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << "wait " << c.wait << " frame " << c.frame;
    }
}

TEST_F(Sequences, ConditionWaitsAreCheckedEveryFrame) {
    auto runner = eng().createObject("R")->addComponent<Runner>();
    runner->startSequence(runner->condition());
    eng().frame(0.016f);
    EXPECT_TRUE(runner->steps.empty());
    runner->flag = true;
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps, (std::vector<std::string>{"flag"}));
}

TEST_F(Sequences, DroppedOnDeactivationButNotOnComponentDisable) {
    auto object = eng().createObject("R");
    auto runner = object->addComponent<Runner>();
    // One tick comes inside startSequence and one from the frame below, hence the two steps
    // expected.
    runner->startSequence(runner->forever());
    runner->setEnabled(false);
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps.size(), 2u);  // disabling the component does not stop it
    object->setActive(false);
    object->setActive(true);
    eng().frame(0.016f);
    eng().frame(0.016f);
    EXPECT_EQ(runner->steps.size(), 2u);  // dropped, and re-activation does not revive it
    EXPECT_EQ(eng().sequences().runningCount(), 0u);
}

TEST_F(Sequences, DroppedWhenTheOwnerIsDestroyedAndStoppable) {
    auto object = eng().createObject("R");
    auto runner = object->addComponent<Runner>();
    auto handle = runner->startSequence(runner->forever());
    EXPECT_TRUE(runner->isRunning(handle));
    runner->stopSequence(handle);
    EXPECT_FALSE(runner->isRunning(handle));
    runner->startSequence(runner->forever());
    destroy(object);
    eng().frame(0.016f);  // resumes once more: destruction happens at the end of the frame
    eng().frame(0.016f);
    // One tick from the stopped sequence, one from starting the second, and one from the frame in
    // which the object is still alive.
    EXPECT_EQ(runner->steps.size(), 3u);
    EXPECT_EQ(eng().sequences().runningCount(), 0u);
}

TEST_F(Sequences, DelayedCallsRunOnceAndStopWithTheObject) {
    auto object = eng().createObject("R");
    auto runner = object->addComponent<Runner>();
    int count = 0;
    // Two frames reach only 0.04 s, the third passes 0.05 s, and the fourth shows that the call
    // does not repeat.
    runner->invoke([&count] { ++count; }, 0.05f);
    eng().frame(0.02f);
    eng().frame(0.02f);
    EXPECT_EQ(count, 0);
    eng().frame(0.02f);
    eng().frame(0.02f);
    EXPECT_EQ(count, 1);
    runner->invoke([&count] { ++count; }, 0.01f);
    object->setActive(false);
    object->setActive(true);
    // This frame is longer than the 0.01 s delay, so the call would have fired here had it
    // survived deactivation.
    eng().frame(0.02f);
    EXPECT_EQ(count, 1);
}

}  // namespace
