/*
 * Checks how the camera travels between a level's viewpoints and how the tutorial ends once that
 * travel passes the close-up. start() builds an environment and keeps it with its CameraAngles,
 * and the helpers and tests read both, so it has to run before them. The tests then call
 * CycleCamera and let game time pass: a move is still running at 0.5 s and over by 1.1 s.
 * TutorialEndTest reuses this setup with a tutorial and a popup added before the level starts.
 */
#include "play_test_support.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class CameraAnglesTest : public shreddertest::PlayTest {
protected:
    Ref<Environment> start(const std::vector<std::string>& viewpoints = {"Front", "Machine Zoom", "Side"}) {
        env_ = startEnvironment({{"Rubber Duck", 0}, {"Soda Can", 0}, {"Toy Blocks", 0}}, 3, viewpoints);
        angles_ = env_->cameraAngles;
        return env_;
    }
    // Looks the child up in the current angles_, so after a second start() the same index means
    // the new level's viewpoint.
    Vector3 viewpoint(int index) { return angles_->transform().getChild(index).position(); }
    // 0 while the tray is in view, -640 while it is hidden.
    float trayY() { return tray_->scrollRectTransform->anchoredPosition.y; }

    Ref<Environment> env_;
    Ref<CameraAngles> angles_;
};

TEST_F(CameraAnglesTest, PressesCycleThroughTheViewpointsAndCloseUpsHideTheTray) {
    // Far from the viewpoints, so the exact match right after start() can come from nothing but a
    // jump.
    camera_->transform().setPosition({50, 50, 50});
    start();
    EXPECT_EQ(camera_->transform().position(), viewpoint(0)) << "the first viewpoint at once";
    EXPECT_FALSE(angles_->isMoving());
    seconds(0.6f);
    struct Step {
        int index;
        float trayY;
    };
    // Index 1 is "Machine Zoom", the close-up. The third press wraps from 2 to 0, and the fourth
    // shows that the tray hides again on a second round.
    for (const Step& step : {Step{1, -640}, Step{2, 0}, Step{0, 0}, Step{1, -640}}) {
        SCOPED_TRACE(step.index);
        angles_->CycleCamera();
        EXPECT_EQ(angles_->currentIndex(), step.index);
        EXPECT_TRUE(angles_->isMoving());
        seconds(0.5f);
        const Vector3 halfway = camera_->transform().position();
        seconds(0.6f);
        EXPECT_FALSE(angles_->isMoving());
        EXPECT_NEAR(Vector3::distance(camera_->transform().position(), viewpoint(step.index)), 0, 1e-4f);
        EXPECT_GT(Vector3::distance(halfway, viewpoint(step.index)), 0.5f) << "a smooth move, not a jump";
        EXPECT_FLOAT_EQ(trayY(), step.trayY);
    }
}

TEST_F(CameraAnglesTest, APressDuringAMoveIsDropped) {
    start();
    angles_->CycleCamera();
    seconds(0.5f);
    angles_->CycleCamera();
    EXPECT_EQ(angles_->currentIndex(), 1);
    seconds(0.6f);
    EXPECT_NEAR(Vector3::distance(camera_->transform().position(), viewpoint(1)), 0, 1e-4f);
    // Reaching 2 here, not 0, shows that the dropped press was not kept for later and that presses
    // count again after the move.
    angles_->CycleCamera();
    EXPECT_EQ(angles_->currentIndex(), 2);
}

// "Change view", then "Back" during the move and a new level at once: the old move stops with
// its environment and the new level starts on its own first viewpoint, its first press moving.
TEST_F(CameraAnglesTest, ALevelTornDownDuringAMoveLeavesTheNextOnItsFirstViewpoint) {
    start();
    angles_->CycleCamera();
    seconds(0.3f);
    env_->DestroyEnvironment();
    // start() overwrites angles_, so the old component needs its own Ref to show that it is gone.
    auto left = angles_;
    start({"Front", "Side"});
    EXPECT_FALSE(left);
    // The old move was 0.3 s in, so 1.2 s outlasts its remainder: had it survived, the camera
    // would now be away from viewpoint 0.
    seconds(1.2f);
    EXPECT_EQ(angles_->currentIndex(), 0);
    EXPECT_NEAR(Vector3::distance(camera_->transform().position(), viewpoint(0)), 0, 1e-4f);
    angles_->CycleCamera();
    EXPECT_EQ(angles_->currentIndex(), 1);
    seconds(1.1f);
    EXPECT_NEAR(Vector3::distance(camera_->transform().position(), viewpoint(1)), 0, 1e-4f);
}

class TutorialEndTest : public CameraAnglesTest {
protected:
    void SetUp() override {
        CameraAnglesTest::SetUp();
        tutorial_ = addTutorial();
        popup_ = addPopup();
        prefs().deleteKey("TutorialDone");
        start();
        // The second broken item switched the tutorial to its tap demonstration.
        tutorial_->TapShredder();
        tutorial_->camButton->interactable = true;
        // Registered, so a submission would fail at once without a back end and keep "Stats".
        prefs().setInt("ApiInit", 1);
    }

    Ref<Tutorial> tutorial_;
    Ref<Popup> popup_;
};

TEST_F(TutorialEndTest, TheFirstViewpointBeyondTheCloseUpEndsTheTutorial) {
    EXPECT_EQ(menu_->currentLevel, -1);
    EXPECT_TRUE(tutorial_->gameObject().activeInHierarchy());
    EXPECT_FALSE(entry(0)->uiCollider->enabled()) << "soft-locked during the tap demonstration";

    angles_->CycleCamera();  // the close-up only hides the tray
    seconds(1.1f);
    EXPECT_FALSE(prefs().hasKey("TutorialDone"));
    EXPECT_TRUE(tutorial_->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(trayY(), -640);

    angles_->CycleCamera();
    EXPECT_EQ(prefs().getInt("TutorialDone", 0), 1) << "stored at once";
    EXPECT_FALSE(tutorial_->gameObject().activeInHierarchy());
    EXPECT_FALSE(rate_->gameObject().activeSelf());
    EXPECT_TRUE(tutorial_->camButton->interactable);
    EXPECT_FALSE(tutorial_->backButton->interactable);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(entry(i)->uiCollider->enabled());
    EXPECT_EQ(entry(0)->getComponentInChildren<MeshRenderer>()->material()->getInt("_Locked"), 0);

    // The wait counts from the press, not from the end of the move; 9.9 s and then 10.1 s bracket
    // the ten seconds.
    seconds(9.9f);
    EXPECT_TRUE(popup_->titleText->key.empty()) << "not before ten seconds";
    seconds(0.2f);
    EXPECT_EQ(popup_->titleText->key, "Tutorial Done");
    EXPECT_EQ(popup_->messageText->key,
              "These are items you will unlock throughout the game.\nNow go and shred to unlock them all!");
    EXPECT_EQ(popup_->okText->key, "Go and shred!");
    EXPECT_FALSE(popup_->cancelButton->gameObject().activeSelf());
    EXPECT_FALSE(popup_->adButton->gameObject().activeSelf());

    popup_->okButton->Press();
    EXPECT_TRUE(tutorial_->backButton->interactable);
    // The back button is released within the press itself, but the environment is checked a frame
    // later.
    frames(1);
    EXPECT_FALSE(env_) << "back to the menu";
    EXPECT_TRUE(ShredderApiClient::instance->stats.level_stat.empty()) << "no statistic for the tutorial";
    EXPECT_FALSE(prefs().hasKey("Stats")) << "nothing submitted";
}

TEST_F(TutorialEndTest, LeavingBeforeTheDelayLosesTheClosingPopup) {
    angles_->CycleCamera();
    seconds(1.1f);
    angles_->CycleCamera();
    seconds(5);
    destroy(env_->gameObjectRef());
    // 5 + 6 = 11 s since the press, past the ten-second delay, so a wait that outlived its
    // environment would have filled the title.
    seconds(6);
    EXPECT_TRUE(popup_->titleText->key.empty());
}

}  // namespace
