#include "play_test_support.h"

using namespace engine;
using namespace ShredderGame;

namespace {

// The tutorial hand of the content with its press (0.5 s) and release (0.7 s) clips, over a
// tray of three entries.
class TutorialTest : public shreddertest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        tutorial_ = addTutorial();
        startEnvironment({{"Rubber Duck", 0}, {"Soda Can", 0}, {"Toy Blocks", 0}}, 3);
        seconds(0.6f);  // the tray has slid in
        tutorial_->gameObject().setActive(true);
        caption_ = tutorial_->tapText;
        ASSERT_TRUE(caption_);
    }
    bool pressed() { return tutorial_->animator->getBool("Pressed"); }
    // The hand lives in an overlay canvas: its world units are screen pixels.
    Vector3 hand() { return tutorial_->transform().position(); }
    float distanceTo(const Transform& target) {
        const Vector2 h{hand().x, hand().y};
        return Vector2::distance(h, screenOf(target.position()));
    }
    // Steps to `t` seconds after the demonstration started.
    void until(float t) {
        while (float(eng().time().time() - started_) < t - 1e-4f) frames(1);
    }
    void startDrag() {
        started_ = eng().time().time();
        tutorial_->DragObject();
    }

    Ref<Tutorial> tutorial_;
    Ref<SceneObject> caption_;
    double started_ = 0;
};

TEST_F(TutorialTest, TheDragDemonstrationPressesAndReleasesOnTheEntryInTurn) {
    EXPECT_FLOAT_EQ(tutorial_->pressSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(tutorial_->releaseSeconds(), 0.7f);
    EXPECT_TRUE(caption_->activeSelf()) << "shown when the tutorial becomes active";
    startDrag();
    EXPECT_EQ(tutorial_->state, Tutorial::State::Drag);
    EXPECT_FALSE(caption_->activeSelf());
    EXPECT_LT(distanceTo(entry(1)->transform()), 0.5f);
    struct Sample {
        float t;
        bool pressed;
    };
    for (const Sample s : {Sample{0.1f, true}, Sample{0.45f, true}, Sample{0.55f, false}, Sample{1.15f, false},
                           Sample{1.25f, true}, Sample{1.65f, true}, Sample{1.75f, false}, Sample{2.45f, true}}) {
        until(s.t);
        EXPECT_EQ(pressed(), s.pressed) << "at " << s.t << " s";
    }

    // A raised index moves the hand at the start of the next cycle, not before.
    until(2.5f);
    tutorial_->objectIndex = 2;
    until(3.55f);
    EXPECT_LT(distanceTo(entry(1)->transform()), 0.5f);
    until(3.65f);
    EXPECT_LT(distanceTo(entry(2)->transform()), 0.5f);
}

TEST_F(TutorialTest, TheTapDemonstrationLetsTheDragLoopFinishItsCycleAndLocksTheTray) {
    startDrag();
    until(0.2f);  // inside the drag loop's press
    tutorial_->TapShredder();
    EXPECT_EQ(tutorial_->state, Tutorial::State::Tap);
    EXPECT_TRUE(caption_->activeSelf());
    EXPECT_LT(distanceTo(tutorial_->camButton->transform()), 0.5f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(entry(i)->uiCollider->enabled());
        EXPECT_EQ(entry(i)->getComponentInChildren<MeshRenderer>()->material()->getInt("_Locked"), 1);
    }
    touch(TouchPhase::Began, entryOnScreen(0));
    EXPECT_FALSE(tray_->heldCopy()) << "nothing can be picked during the tap demonstration";
    touch(TouchPhase::Ended, entryOnScreen(0));

    // The drag loop's press ends at 0.5 s and releases the hand while the tap loop still
    // presses (both drive the animator); its cycle ends at 1.2 s without moving the hand back.
    until(0.55f);
    EXPECT_FALSE(pressed());
    until(0.75f);
    EXPECT_FALSE(pressed()) << "the tap loop released at 0.7 s";
    until(1.45f);
    EXPECT_TRUE(pressed()) << "the tap loop's second press from 1.4 s";
    until(5);
    EXPECT_LT(distanceTo(tutorial_->camButton->transform()), 0.5f);
    EXPECT_EQ(tutorial_->state, Tutorial::State::Tap);
}

TEST_F(TutorialTest, DeactivationStopsBothLoopsAndHidesTheCaption) {
    startDrag();
    until(0.2f);
    tutorial_->TapShredder();
    until(0.3f);
    tutorial_->gameObject().setActive(false);
    EXPECT_FALSE(caption_->activeSelf());
    // Nothing moves the hand any more, not even once the object is shown again.
    tutorial_->transform().setPosition({1, 2, 3});
    tutorial_->gameObject().setActive(true);
    const Vector3 parked = hand();
    until(4);
    EXPECT_EQ(hand(), parked);
    EXPECT_FALSE(pressed()) << "the animator starts over with its defaults";
}

// The first play: the environment's start begins the tutorial in the frame the tray was filled,
// before the interface has laid the entries out, and the tray is still sliding in.
class TutorialStartTest : public shreddertest::PlayTest {};

TEST_F(TutorialStartTest, TheHandPointsAtTheEntryFromTheFirstFrame) {
    auto tutorial = addTutorial();
    prefs().deleteKey("TutorialDone");
    startEnvironment({{"Rubber Duck", 0}, {"Soda Can", 0}, {"Toy Blocks", 0}}, 3);
    ASSERT_EQ(tutorial->state, Tutorial::State::Drag);
    const Vector2 start = entryOnScreen(1);
    for (int frame = 0; frame < 40; ++frame) {  // the slide and the first press
        const Vector3 hand = tutorial->transform().position();
        EXPECT_LT(Vector2::distance({hand.x, hand.y}, entryOnScreen(1)), 0.5f) << "frame " << frame;
        frames(1);
    }
    EXPECT_GT(Vector2::distance(start, entryOnScreen(1)), 50.0f) << "the tray slid in meanwhile";
}

}  // namespace
