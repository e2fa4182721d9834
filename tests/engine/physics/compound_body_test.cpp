// Compound bodies: membership of child colliders through activation, enabling, reparenting and
// bodies added or removed at run time, and the mass properties that follow.

#include "physics_test_support.h"

namespace physicstest {
namespace {

using CompoundBodies = PhysicsTest;

// A body with three unit cubes side by side along X at -1, 0 and +1.
struct Row {
    Ref<SceneObject> body;
    Ref<SceneObject> parts[3];
    Ref<engine::BoxCollider> colliders[3];
};

class CompoundBodiesTest : public PhysicsTest {
protected:
    Row row(const Vector3& at) {
        Row r;
        r.body = object("Body", at);
        r.body->addComponent<engine::Rigidbody>();
        for (int i = 0; i < 3; ++i) {
            r.parts[i] = object("Part" + std::to_string(i), at + Vector3(float(i - 1), 0, 0), &r.body->transform());
            r.colliders[i] = box(r.parts[i], {1, 1, 1});
        }
        return r;
    }
};

TEST_F(CompoundBodiesTest, ChildReparentedOutWithABodyOfItsOwnLeavesTheCompound) {
    floor();
    Row r = row({0, 0.5f, 0});
    auto log = r.body->addComponent<Recorder>();
    steps(30);
    auto rigidbody = r.body->getComponent<engine::Rigidbody>();
    EXPECT_NEAR(rigidbody->worldCenterOfMass().x, 0.0f, 1e-3f);
    for (auto& c : r.colliders) EXPECT_EQ(c->attachedRigidbody(), rigidbody);

    // The way a shard comes loose: a body of its own, then out of the container.
    auto piece = r.parts[2]->addComponent<engine::Rigidbody>();
    r.parts[2]->transform().setParent(nullptr);
    EXPECT_EQ(r.colliders[2]->attachedRigidbody(), piece);
    EXPECT_NEAR(rigidbody->worldCenterOfMass().x, -0.5f, 1e-3f);
    EXPECT_NEAR(piece->worldCenterOfMass().x, 1.0f, 1e-3f);

    // Lift the rest and let it land again: its contacts come from the two remaining children.
    log->entries.clear();
    r.body->transform().setPosition({0, 2, 0});
    steps(80);
    ASSERT_GE(log->count("enter"), 1);
    for (auto& e : log->entries) {
        if (e.kind != "enter") continue;
        EXPECT_TRUE(e.collision.thisCollider == r.colliders[0] || e.collision.thisCollider == r.colliders[1]);
    }
    // The piece stayed where it was, a body of its own.
    EXPECT_NEAR(r.parts[2]->transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(r.parts[2]->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(r.body->transform().position().y, 0.5f, 0.05f);
    // A ray down through the piece finds the piece's body.
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().raycast({1, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, piece);
    ASSERT_TRUE(physics().raycast({-1, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.rigidbody, rigidbody);
}

TEST_F(CompoundBodiesTest, MembershipFollowsActivationEnablingAndBodiesAddedAtRunTime) {
    Row r = row({0, 10, 0});
    auto rigidbody = r.body->getComponent<engine::Rigidbody>();
    rigidbody->setUseGravity(false);
    auto centre = [&] { return rigidbody->worldCenterOfMass().x; };
    EXPECT_NEAR(centre(), 0.0f, 1e-3f);

    r.parts[0]->setActive(false);
    EXPECT_NEAR(centre(), 0.5f, 1e-3f);
    r.parts[0]->setActive(true);
    EXPECT_NEAR(centre(), 0.0f, 1e-3f);

    r.colliders[2]->setEnabled(false);
    EXPECT_NEAR(centre(), -0.5f, 1e-3f);
    r.colliders[2]->setEnabled(true);

    // A body added to a child takes that child's subtree.
    auto grandchild = object("Grandchild", {1, 11, 0}, &r.parts[2]->transform());
    auto grandchildCollider = box(grandchild, {1, 1, 1});
    EXPECT_EQ(grandchildCollider->attachedRigidbody(), rigidbody);
    auto inner = r.parts[2]->addComponent<engine::Rigidbody>();
    EXPECT_EQ(r.colliders[2]->attachedRigidbody(), inner);
    EXPECT_EQ(grandchildCollider->attachedRigidbody(), inner);
    EXPECT_NEAR(centre(), -0.5f, 1e-3f);

    // Removing that body hands its colliders back to the body above.
    engine::destroyImmediate(engine::Ref<engine::Component>(inner));
    EXPECT_EQ(grandchildCollider->attachedRigidbody(), rigidbody);
    EXPECT_NEAR(centre(), 0.25f, 1e-3f);  // (-1 + 0 + 1 + 1) / 4

    // Without any body above, a collider is static.
    engine::destroyImmediate(engine::Ref<engine::Component>(rigidbody));
    EXPECT_FALSE(r.colliders[0]->attachedRigidbody().isSet());
    auto dropped = dynamicBox("Dropped", {-1, 12, 0}, 0.5f);
    steps(100);
    EXPECT_NEAR(dropped->transform().position().y, 10.75f, 0.05f);
}

TEST_F(CompoundBodiesTest, MassFollowsTheMassFieldAndTheCentreFollowsVolume) {
    auto body = object("Body", {0, 0, 0});
    auto rigidbody = body->addComponent<engine::Rigidbody>();
    rigidbody->setUseGravity(false);
    auto big = object("Big", {0, 0, 0}, &body->transform());
    box(big, {2, 2, 2});  // volume 8
    auto small = object("Small", {3, 0, 0}, &body->transform());
    box(small, {1, 1, 1});  // volume 1
    EXPECT_NEAR(rigidbody->worldCenterOfMass().x, 3.0f / 9.0f, 1e-3f);

    rigidbody->setMass(4);
    rigidbody->addForce({8, 0, 0}, engine::ForceMode::Impulse);
    EXPECT_NEAR(rigidbody->velocity().x, 2.0f, 1e-4f);
}

TEST_F(CompoundBodiesTest, PieceComingLooseKeepsTheMotionItHadInTheBody) {
    Row r = row({0, 10, 0});
    auto rigidbody = r.body->getComponent<engine::Rigidbody>();
    rigidbody->setUseGravity(false);
    rigidbody->setVelocity({3, 0, 0});
    rigidbody->setAngularVelocity({0, 2, 0});  // about +Y through the centre at x = 0
    steps(1);

    auto piece = r.parts[2]->addComponent<engine::Rigidbody>();
    r.parts[2]->transform().setParent(nullptr);
    const Vector3 expected = rigidbody->pointVelocity(r.parts[2]->transform().position());
    const Vector3 actual = piece->velocity();
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
    EXPECT_GT(std::fabs(expected.z), 1.0f);  // the spin shows in the piece's velocity
    EXPECT_NEAR(piece->angularVelocity().y, rigidbody->angularVelocity().y, 1e-5f);
}

TEST_F(CompoundBodiesTest, TransformsMovedByCodeReachBulletAndBodiesWriteBack) {
    floor();
    auto falling = dynamicBox("Box", {0, 5, 0});
    steps(10);
    EXPECT_LT(falling->transform().position().y, 5.0f);
    // Placed by code: the body continues from there.
    falling->transform().setPosition({3, 0.5f, 3});
    steps(30);
    EXPECT_NEAR(falling->transform().position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace physicstest
