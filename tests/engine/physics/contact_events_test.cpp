// Contact begin/end and trigger enter/exit tracking, and who receives them.

#include "physics_test_support.h"

#include <cmath>

namespace physicstest {
namespace {

using ContactEvents = PhysicsTest;

// The fall of 2 m takes about 0.64 s, roughly 32 of the 150 steps. The box then rests for the
// remaining steps, during which the lasting contact must cause neither a second enter nor an exit.
TEST_F(ContactEvents, FallingBoxBeginsOnceWithItsImpactSpeed) {
    auto ground = floor();
    auto groundLog = ground->addComponent<Recorder>();
    // Bottom face 2 m above the floor.
    auto falling = dynamicBox("Box", {0, 2.5f, 0});
    auto log = falling->addComponent<Recorder>();
    steps(150);

    ASSERT_EQ(log->count("enter"), 1);
    EXPECT_EQ(log->count("exit"), 0);
    EXPECT_EQ(groundLog->count("enter"), 1);
    const engine::Collision& hit = log->first("enter")->collision;
    // The speed after falling h from rest is sqrt(2gh), here about 6.26 m/s. The tolerance leaves
    // room for the contact being found a step early or late, as one step changes the speed by
    // about 0.2.
    const float freeFall = std::sqrt(2 * 9.81f * 2.0f);
    EXPECT_NEAR(hit.relativeVelocity.magnitude(), freeFall, 0.25f);
    // The other side (the floor, not moving) minus this one (falling): upwards.
    EXPECT_GT(hit.relativeVelocity.y, 0);
    // The collider, gameObject and rigidbody members describe the other side; the floor has no
    // body, so rigidbody is unset. thisCollider is the receiver's own.
    EXPECT_EQ(hit.collider, ground->getComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_FALSE(hit.rigidbody.isSet());
    EXPECT_EQ(hit.thisCollider, falling->getComponent<engine::BoxCollider>());
    ASSERT_GT(hit.contactCount(), 0);
    for (const auto& contact : hit.contacts) {
        EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f);  // from the floor towards the box
        EXPECT_NEAR(contact.point.y, 0.0f, 0.2f);
    }
    const engine::Collision& seen = groundLog->first("enter")->collision;
    EXPECT_EQ(seen.rigidbody, falling->getComponent<engine::Rigidbody>());
    EXPECT_EQ(seen.gameObject, falling);
    // Both sides hear of the same contact, each from its own view, so relative velocity and normal
    // change sign.
    EXPECT_NEAR(seen.relativeVelocity.y, -hit.relativeVelocity.y, 1e-4f);
    EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.05f);
}

TEST_F(ContactEvents, SeparationEndsThePairAndANewTouchBeginsAgain) {
    floor();
    auto falling = dynamicBox("Box", {0, 0.5f, 0});
    auto log = falling->addComponent<Recorder>();
    steps(30);
    ASSERT_EQ(log->count("enter"), 1);

    // This lifts the resting box 1 m clear of the floor. In two steps it drops less than a
    // centimetre, so the exit has come but the second enter has not; landing takes about 0.45 s,
    // well within the 60 steps that follow.
    falling->transform().setPosition({0, 1.5f, 0});
    steps(2);
    EXPECT_EQ(log->count("exit"), 1);
    EXPECT_EQ(log->count("enter"), 1);
    steps(60);
    EXPECT_EQ(log->count("enter"), 2);
    EXPECT_EQ(log->count("exit"), 1);
}

TEST_F(ContactEvents, ColliderLeavingTheWorldDropsItsPairsWithoutAnEnd) {
    floor();
    auto falling = dynamicBox("Box", {0, 0.5f, 0});
    auto log = falling->addComponent<Recorder>();
    steps(20);
    ASSERT_EQ(log->count("enter"), 1);

    // Disabling the collider in mid-contact makes the tracker forget the pair silently. The touch
    // after enabling it again then counts as new, which gives two enters with no exit between
    // them.
    falling->getComponent<engine::BoxCollider>()->setEnabled(false);
    steps(1);
    falling->getComponent<engine::BoxCollider>()->setEnabled(true);
    steps(20);
    EXPECT_EQ(log->count("exit"), 0);
    EXPECT_EQ(log->count("enter"), 2);
}

TEST_F(ContactEvents, TriggerSeesEnterThenExit) {
    floor();
    auto hotspot = object("Hotspot", {0, 4, 0});
    // The trigger spans y from 3.5 to 4.5, so the box starts above it and has left it well before
    // reaching the floor.
    box(hotspot, {3, 1, 3})->setIsTrigger(true);
    auto hotspotLog = hotspot->addComponent<Recorder>();
    auto falling = dynamicBox("Box", {0, 6, 0}, 0.5f);
    auto log = falling->addComponent<Recorder>();
    steps(100);

    std::vector<std::string> kinds;
    for (auto& e : log->entries) kinds.push_back(e.kind);
    // Compares the whole list, so a repeated event or a wrong order fails as well as a missing
    // one.
    EXPECT_EQ(kinds, (std::vector<std::string>{"triggerEnter", "triggerExit", "enter"}));
    EXPECT_EQ(log->first("triggerEnter")->other->gameObject().name(), "Hotspot");
    // Exactly two entries: the box's later landing on the floor is no business of the trigger.
    ASSERT_EQ(hotspotLog->entries.size(), 2u);
    EXPECT_EQ(hotspotLog->entries[0].kind, "triggerEnter");
    EXPECT_EQ(hotspotLog->entries[0].other, falling->getComponent<engine::BoxCollider>());
    EXPECT_EQ(hotspotLog->entries[1].kind, "triggerExit");
    // The trigger did not hold the box up.
    EXPECT_NEAR(falling->transform().position().y, 0.25f, 0.05f);
}

TEST_F(ContactEvents, BodyHearsATriggerOnceWhileItsChildCollidersHearTheirOwn) {
    auto hotspot = object("Hotspot", {0, 4, 0});
    box(hotspot, {4, 2, 4})->setIsTrigger(true);
    // The body has no collider of its own, only the two children, and with no floor in the scene
    // it falls right through the trigger.
    auto body = object("Body", {0, 7, 0});
    body->addComponent<engine::Rigidbody>();
    auto bodyLog = body->addComponent<Recorder>();
    auto left = object("Left", {-0.6f, 7, 0}, &body->transform());
    auto right = object("Right", {0.6f, 7, 0}, &body->transform());
    box(left, {1, 1, 1});
    box(right, {1, 1, 1});
    auto leftLog = left->addComponent<Recorder>();
    auto rightLog = right->addComponent<Recorder>();
    steps(120);

    // Two colliders of this body pass through, but it is told once, when the first enters and when
    // the last has left. Each child hears its own pair.
    EXPECT_EQ(bodyLog->count("triggerEnter"), 1);
    EXPECT_EQ(bodyLog->count("triggerExit"), 1);
    EXPECT_EQ(leftLog->count("triggerEnter"), 1);
    EXPECT_EQ(leftLog->count("triggerExit"), 1);
    EXPECT_EQ(rightLog->count("triggerEnter"), 1);
    EXPECT_EQ(rightLog->count("triggerExit"), 1);
    EXPECT_EQ(hotspot->getComponent<engine::BoxCollider>(), bodyLog->first("triggerEnter")->other);
}

TEST_F(ContactEvents, ChildCollisionsReachTheBodyAndTheChild) {
    auto ground = floor();
    auto body = object("Body", {0, 1, 0});
    body->addComponent<engine::Rigidbody>();
    auto bodyLog = body->addComponent<Recorder>();
    auto left = object("Left", {-0.6f, 1, 0}, &body->transform());
    auto right = object("Right", {0.6f, 1, 0}, &body->transform());
    auto leftCollider = box(left, {1, 1, 1});
    auto rightCollider = box(right, {1, 1, 1});
    auto leftLog = left->addComponent<Recorder>();
    steps(60);

    // One begin per touching collider pair on the body; the child hears only its own.
    ASSERT_EQ(bodyLog->count("enter"), 2);
    // The order in which the two pairs are reported is left open, so either one is accepted.
    std::vector<Ref<engine::Collider>> own;
    for (auto& e : bodyLog->entries) own.push_back(e.collision.thisCollider);
    EXPECT_TRUE((own[0] == leftCollider && own[1] == rightCollider) ||
                (own[0] == rightCollider && own[1] == leftCollider));
    ASSERT_EQ(leftLog->count("enter"), 1);
    EXPECT_EQ(leftLog->first("enter")->collision.thisCollider, leftCollider);
    EXPECT_EQ(leftLog->first("enter")->collision.gameObject, ground);
}

TEST_F(ContactEvents, ExceptionsInHandlersAreLoggedAndOthersStillHear) {
    // Attached ahead of the recorder, so that if handlers run in order of attachment the exception
    // comes before the recorder's turn.
    struct Thrower : engine::Component {
        void onCollisionEnter(const engine::Collision&) override { throw std::runtime_error("boom"); }
    };
    // Keeps the expected error off the console. It is switched back on before the checks, because
    // a failing ASSERT leaves the test at once.
    engine::log::setEcho(false);
    floor();
    auto falling = dynamicBox("Box", {0, 0.6f, 0});
    falling->addComponent<Thrower>();
    auto log = falling->addComponent<Recorder>();
    steps(20);
    engine::log::setEcho(true);
    EXPECT_EQ(log->count("enter"), 1);
    ASSERT_FALSE(engine::log::problems().empty());
    EXPECT_NE(engine::log::problems().back().text.find("boom"), std::string::npos);
}

}  // namespace
}  // namespace physicstest
