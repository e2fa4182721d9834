// Drag control in physical units and the camera rig that only follows the ball down.
#include "spiral_test_support.h"

using namespace spiraltest;

namespace {

class ControlTest : public SpiralTest {
protected:
    float towerYaw() {
        float y = tower().transform().eulerAngles().y;
        return y > 180 ? y - 360 : y;
    }
    void drag(float fromX, float toX) {
        input_->pushTouch(0, TouchPhase::Began, {fromX, 600});
        frames(1);
        input_->pushTouch(0, TouchPhase::Moved, {toX, 600});
        frames(1);
        input_->pushTouch(0, TouchPhase::Ended, {toX, 600});
        frames(1);
    }
};

TEST_F(ControlTest, ADragTurnsTheTowerByInchesTimesSensitivity) {
    EXPECT_FLOAT_EQ(Gyrelle::HelixController::turnFor(200, 400, 90), -45);
    loadGyrelle();
    tower().controller->sensitivity = 90;
    EXPECT_FLOAT_EQ(Gyrelle::HelixController::dpi(eng()), 400);

    drag(300, 500);
    EXPECT_NEAR(towerYaw(), -45, 1e-3f) << "200 px to the right at 400 dpi";
    drag(500, 300);
    EXPECT_NEAR(towerYaw(), 0, 1e-3f);

    // No touch, or play stopped: the tower keeps its orientation.
    frames(10);
    EXPECT_NEAR(towerYaw(), 0, 1e-3f);
    tower().gameActive = false;
    drag(300, 500);
    EXPECT_NEAR(towerYaw(), 0, 1e-3f);

    // The platforms turn with the tower; the ball does not.
    tower().gameActive = true;
    const Vector3 ballAt = ball().transform().position();
    const Quaternion platformBefore = tower().platforms[0]->transform().rotation();
    ball().rigidbody()->movePosition(ballAt);
    drag(300, 700);
    EXPECT_NEAR(Quaternion::angle(tower().platforms[0]->transform().rotation(), platformBefore), 90, 1e-2f);
    EXPECT_NEAR(ball().transform().position().x, ballAt.x, 1e-5f);
    EXPECT_NEAR(ball().transform().position().z, ballAt.z, 1e-5f);
}

TEST_F(ControlTest, TheCameraFollowsTheBallOnlyDown) {
    loadGyrelle();
    auto& rig = tower().cam->transform();
    rig.setPosition({0, 0, 0});
    HelixBall& b = ball();
    tower().gameActive = false;  // the rig follows also while play is stopped

    b.rigidbody()->movePosition({0, 1.5f, ballZ()});
    frames(1);
    EXPECT_EQ(rig.position(), (Vector3{0, 0, 0})) << "a ball above leaves the rig in place";
    b.rigidbody()->movePosition({0, -0.75f, ballZ()});
    frames(1);
    EXPECT_EQ(rig.position(), (Vector3{0, -0.75f, 0}));
    b.rigidbody()->movePosition({0, 0.4f, ballZ()});
    frames(1);
    EXPECT_EQ(rig.position(), (Vector3{0, -0.75f, 0}));

    // In play: down with every fall, never up with a bounce.
    tower().gameActive = true;
    float lowest = rig.position().y;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        EXPECT_LE(rig.position().y, lowest + 1e-6f);
        lowest = std::min(lowest, b.transform().position().y);
        EXPECT_NEAR(rig.position().y, std::min(-0.75f, lowest), 1e-5f);
    }
}

}  // namespace
