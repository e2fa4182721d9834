// Kinematic bodies: moves swept through the step, pushing and carrying dynamic bodies, and the
// pairs they form (or do not) with static colliders.

#include "physics_test_support.h"

namespace physicstest {
namespace {

// Turns its kinematic body about its own X axis every physics step.
class Drum : public engine::Component {
public:
    float degreesPerSecond = 0;
    int turns = 0;
    void fixedUpdate() override {
        ++turns;
        auto body = getComponent<engine::Rigidbody>();
        const float angle = degreesPerSecond * engine().time().deltaTime();
        body->moveRotation(body->rotation() * Quaternion::euler(angle, 0, 0));
    }
};

using Kinematic = PhysicsTest;

Ref<SceneObject> drum(PhysicsTest&, Ref<SceneObject> o, float degreesPerSecond) {
    auto capsule = o->addComponent<engine::CapsuleCollider>();
    capsule->setDirection(engine::CapsuleCollider::X);
    capsule->setRadius(1.5f);
    capsule->setHeight(6);
    o->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    o->addComponent<Drum>()->degreesPerSecond = degreesPerSecond;
    return o;
}

TEST_F(Kinematic, RotatingDrumCarriesARestingBoxAlongItsSurface) {
    struct Case {
        float speed;
        float expectedDz;  // sign of the box's travel along Z
    };
    for (const Case c : {Case{0, 0}, Case{30, 1}, Case{-30, -1}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        auto roller = drum(*this, object("Drum", {0, 0, 0}), c.speed);
        auto resting = dynamicBox("Box", {0, 1.5f + 0.25f, 0}, 0.5f);
        steps(10);  // settle on the still top
        const Vector3 start = resting->transform().position();
        steps(40);
        const Vector3 end = resting->transform().position();
        EXPECT_GT(end.y, 1.0f);  // still on the drum
        if (c.expectedDz == 0) {
            EXPECT_NEAR(end.z, start.z, 1e-3f);
        } else {
            // 30 deg/s on a 1.5 m drum moves the surface about 0.63 m in 0.8 s.
            EXPECT_GT((end.z - start.z) * c.expectedDz, 0.3f);
        }
        // The drum turned by exactly what the steps asked for.
        const float turned = Quaternion::angle(Quaternion::identity(), roller->transform().rotation());
        const int turns = roller->getComponent<Drum>()->turns;
        EXPECT_GT(turns, 45);
        EXPECT_NEAR(turned, std::fabs(c.speed) * float(turns) * kStep, 0.05f);
        TearDown();
    }
}

TEST_F(Kinematic, MovePositionSweepsAndPushesWhileTeleportsDoNot) {
    floor();
    auto pusher = object("Pusher", {-2, 0.5f, 0});
    box(pusher, {1, 1, 1});
    auto body = pusher->addComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    auto target = dynamicBox("Target", {0, 0.5f, 0});
    steps(5);

    // Moved within the step: the pusher has a velocity and hands it on.
    for (int i = 0; i < 40; ++i) {
        body->movePosition(body->position() + Vector3(0.04f, 0, 0));
        EXPECT_NEAR(body->position().x, -2 + 0.04f * float(i + 1), 1e-4f);  // the target shows at once
        steps(1);
    }
    EXPECT_NEAR(body->velocity().x, 2.0f, 1e-2f);
    EXPECT_GT(target->transform().position().x, 0.5f);

    // Placed by its transform: no velocity.
    pusher->transform().setPosition({-5, 0.5f, 0});
    steps(1);
    EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-4f);
}

TEST_F(Kinematic, KinematicAndStaticCollidersMeetOnlyThroughTriggers) {
    auto wall = object("Wall", {0, 0, 0});
    box(wall, {1, 4, 4});
    auto wallLog = wall->addComponent<Recorder>();
    auto volume = object("Volume", {0, 0, 6});
    box(volume, {2, 2, 2})->setIsTrigger(true);
    auto volumeLog = volume->addComponent<Recorder>();

    auto mover = object("Mover", {-3, 0, 0});
    box(mover, {1, 1, 1});
    auto body = mover->addComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    auto moverLog = mover->addComponent<Recorder>();
    for (int i = 0; i < 30; ++i) {
        body->movePosition(body->position() + Vector3(0.1f, 0, 0));
        steps(1);
    }
    EXPECT_TRUE(wallLog->entries.empty());
    EXPECT_TRUE(moverLog->entries.empty());

    mover->transform().setPosition({0, 0, 3});
    for (int i = 0; i < 60; ++i) {
        body->movePosition(body->position() + Vector3(0, 0, 0.1f));
        steps(1);
    }
    EXPECT_EQ(moverLog->count("triggerEnter"), 1);
    EXPECT_EQ(moverLog->count("triggerExit"), 1);
    EXPECT_EQ(volumeLog->count("triggerEnter"), 1);
    EXPECT_EQ(volumeLog->count("triggerExit"), 1);
}

TEST_F(Kinematic, SwitchingKinematicOffThrowsWithAVelocityChange) {
    auto thrown = dynamicBox("Thrown", {0, 5, 0});
    auto body = thrown->getComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    steps(10);
    EXPECT_NEAR(thrown->transform().position().y, 5.0f, 1e-5f);  // held by code
    body->setIsKinematic(false);
    body->addForce({0, 4, 0}, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(body->velocity().y, 4.0f, 1e-4f);
    steps(10);
    EXPECT_GT(thrown->transform().position().y, 5.5f);
}

}  // namespace
}  // namespace physicstest
