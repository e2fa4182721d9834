// Forces in each mode, the explosion force, gravity, drag and determinism.

#include "physics_test_support.h"

#include "engine/physics/explosion_force.h"

#include <cmath>

namespace physicstest {
namespace {

using Forces = PhysicsTest;

// Gravity and angular drag are switched off so that the velocity a test reads comes from the push
// it applied. The radius of 0.5 matters to the explosion tests, which measure to the nearest point
// of the ball: a ball centred 3 away is 2.5 away.
Ref<engine::Rigidbody> floatingBall(PhysicsTest& test, const std::string& name, const Vector3& at, float mass = 1) {
    auto o = test.eng().createObject(name);
    o->transform().setPosition(at);
    o->addComponent<engine::SphereCollider>()->setRadius(0.5f);
    auto body = o->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    body->setMass(mass);
    body->setAngularDrag(0);
    return body;
}

TEST_F(Forces, ModesScaleByMassAndStep) {
    struct Case {
        engine::ForceMode mode;
        // With a step of 0.02 the four rows come to 0.1, 0.2, 5 and 10. Force and Impulse divide
        // by the mass; Force and Acceleration also multiply by the step.
        float expected;  // velocity after one step, mass 2, push 10
    };
    const Case cases[] = {
        {engine::ForceMode::Force, 10.0f / 2 * kStep},
        {engine::ForceMode::Acceleration, 10.0f * kStep},
        {engine::ForceMode::Impulse, 10.0f / 2},
        {engine::ForceMode::VelocityChange, 10.0f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The balls share one world, so they start 5 apart along the push and cannot touch during
        // the few steps the test runs.
        auto body = floatingBall(*this, "Ball" + std::to_string(index), {float(index) * 5, 0, 0}, 2);
        body->addForce({10, 0, 0}, c.mode);
        body->addTorque({0, 10, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        // Sign alone: for some modes the size of the spin depends on the ball's inertia, which the
        // table does not carry.
        EXPECT_GT(body->angularVelocity().y, 0);
        steps(1);  // forces last one step only
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f);
        ++index;
    }
}

// VelocityChange acts at once, so the first checks read velocities without running a step.
TEST_F(Forces, ExplosionPushesInsideItsRadiusOnly) {
    auto near = floatingBall(*this, "Near", {3, 0, 0});
    auto far = floatingBall(*this, "Far", {7, 0, 0});
    auto lifted = floatingBall(*this, "Lifted", {0, 0, 3});
    for (auto& body : {near, far})
        body->addExplosionForce(10, {0, 0, 0}, 5, 0, engine::ForceMode::VelocityChange);
    // Upwards 1 moves the origin of the push to (0,-1,0). The direction to the ball at (0,0,3) is
    // then (0,1,3), hence y/z of 1/3, while the strength still uses the distance from the real
    // centre: 10 * (1 - 2.5/5) = 5.
    lifted->addExplosionForce(10, {0, 0, 0}, 5, 1, engine::ForceMode::VelocityChange);

    // Nearest point 2.5 from the centre: half strength, straight out.
    EXPECT_NEAR(near->velocity().x, 5.0f, 1e-3f);
    EXPECT_NEAR(near->velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(far->velocity().magnitude(), 0.0f, 1e-6f);
    // The upward modifier lowers the centre: the push tilts up, same size.
    const Vector3 v = lifted->velocity();
    EXPECT_NEAR(v.magnitude(), 5.0f, 2e-2f);
    EXPECT_NEAR(v.y / v.z, 1.0f / 3.0f, 2e-2f);

    // Radius 0: full strength however far.
    far->addExplosionForce(4, {0, 0, 0}, 0, 0, engine::ForceMode::VelocityChange);
    EXPECT_NEAR(far->velocity().x, 4.0f, 1e-3f);
    // Force mode: spread over the next step and divided by the mass.
    auto heavy = floatingBall(*this, "Heavy", {0, 3, 0}, 4);
    heavy->addExplosionForce(100, {0, 0, 0}, 5, 0, engine::ForceMode::Force);
    steps(1);
    // 100 * 0.5 / 4 * 0.02 = 0.25: half strength at distance 2.5 of 5, then mass and step.
    EXPECT_NEAR(heavy->velocity().y, 100 * 0.5f / 4 * kStep, 1e-3f);
}

// Strength falls off with the distance from the explosion centre to the nearest point, but the
// direction runs from the lowered centre to the centre of mass. In the lowered row the strength is
// 10 * (1 - 2/8) = 7.5 along (0,4,4), which gives 5.3033 on each axis.
TEST_F(Forces, ExplosionFormula) {
    struct Case {
        float radius, upwards;
        Vector3 nearest;
        // False means no result at all. A point exactly on the edge still gives a result, with
        // zero force.
        bool pushes;
        Vector3 force;
    };
    const Vector3 com{0, 0, 4};
    const Case cases[] = {
        {8, 0, {0, 0, 2}, true, {0, 0, 7.5f}},           // 1 - 2/8
        {8, 0, {0, 0, 8}, true, {0, 0, 0}},              // on the edge: nothing left
        {8, 0, {0, 0, 9}, false, {}},                    // outside
        {0, 0, {0, 0, 100}, true, {0, 0, 10}},           // radius 0: full strength
        {8, 4, {0, 0, 2}, true, {0, 5.3033f, 5.3033f}},  // centre lowered to (0,-4,0)
        {8, 0, {0, 0, 0}, true, {0, 0, 10}},             // centre inside the body
    };
    for (const Case& c : cases) {
        auto push = engine::explosionPush(10, {0, 0, 0}, c.radius, c.upwards, c.nearest, com);
        // Stops the test on a mismatch, so the fields below are compared only where both sides
        // agree that there is a push.
        ASSERT_EQ(push.has_value(), c.pushes);
        if (!push) continue;
        EXPECT_NEAR(push->force.x, c.force.x, 1e-3f);
        EXPECT_NEAR(push->force.y, c.force.y, 1e-3f);
        EXPECT_NEAR(push->force.z, c.force.z, 1e-3f);
        EXPECT_EQ(push->point, c.nearest);
    }
    // Centre of mass on the centre: straight up.
    auto up = engine::explosionPush(2, com, 0, 0, com, com);
    EXPECT_EQ(up->force, Vector3(0, 2, 0));
}

TEST_F(Forces, GravityAndDrag) {
    EXPECT_EQ(physics().gravity(), Vector3(0, -9.81f, 0));
    auto falling = dynamicBox("Falling", {0, 100, 0});
    steps(50);
    EXPECT_NEAR(falling->getComponent<engine::Rigidbody>()->velocity().y, -9.81f, 1e-3f);
    // 50 steps make one second. Summing step by step with the velocity updated first falls about
    // 5.0 instead of the exact 4.905, and the tolerance of 0.15 covers that gap.
    EXPECT_NEAR(falling->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(physics().stepCount(), 50u);

    auto slowed = floatingBall(*this, "Slowed", {10, 0, 0});
    slowed->setDrag(2);
    slowed->setVelocity({1, 0, 0});
    steps(1);
    // The tolerance tells the damping formulas apart: 1 / 1.04 is 0.9615, while multiplying by 1 -
    // 0.04 would give 0.9600.
    EXPECT_NEAR(slowed->velocity().x, 1 / (1 + kStep * 2), 1e-4f);
}

TEST_F(Forces, SameInputsGiveTheSameWorld) {
    auto run = [this](uint32_t seed) {
        // A copy, so the seed does not touch the fixture's own runtime, which stays up beside this
        // one.
        engine::RuntimeOptions separate = options();
        separate.seed = seed;
        engine::Runtime runtime(separate);
        engine::Engine& e = runtime.engine();
        auto ground = e.createObject("Floor");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->addComponent<engine::BoxCollider>()->setSize({20, 1, 20});
        // Declared after the runtime, so these handles are released before it is destroyed.
        std::vector<Ref<SceneObject>> boxes;
        for (int i = 0; i < 12; ++i) {
            auto o = e.createObject("Box");
            // A braced list evaluates left to right, so the random draws come in a fixed order.
            // Drawing them as ordinary function arguments would leave that order to the compiler.
            o->transform().setPosition({e.random().range(-1.0f, 1.0f), 1.0f + float(i), e.random().range(-1.0f, 1.0f)});
            o->transform().setRotation(Quaternion::euler(0, e.random().range(0.0f, 90.0f), 0));
            o->addComponent<engine::BoxCollider>();
            o->addComponent<engine::Rigidbody>();
            boxes.push_back(o);
        }
        for (int i = 0; i < 150; ++i) e.frame(kStep);
        std::vector<float> out;
        for (auto& b : boxes)
            for (float v : {b->transform().position().x, b->transform().position().y, b->transform().position().z})
                out.push_back(v);
        return out;
    };
    // Exact float equality on purpose: a tolerance would hide small differences between runs.
    EXPECT_EQ(run(7), run(7));
    // Shows that the seed reaches the scene; without this, the equality above could hold for a
    // world that ignores it.
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace physicstest
