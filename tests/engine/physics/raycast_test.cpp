// Ray casts against layer masks, compound children, triggers and moved static colliders.

#include "physics_test_support.h"

#include "engine/core/layers.h"

namespace physicstest {
namespace {

// Adds two named layers and a slab builder to the shared fixture. The tests cast vertical rays at
// slabs and boxes, and their expected numbers come from the half heights of those shapes.
class Raycasts : public PhysicsTest {
protected:
    void SetUp() override {
        // The base builds the engine first. The layers have to exist before slab() runs, since it
        // looks them up by name.
        PhysicsTest::SetUp();
        engine::Layers::define(8, "BreakableUI");
        engine::Layers::define(9, "Platform");
    }
    // Builds a static plate 0.2 thick, so its top face lies at y + 0.1.
    Ref<SceneObject> slab(const std::string& name, float y, const std::string& layer, const std::string& tag = "Untagged") {
        auto o = object(name, {0, y, 0});
        box(o, {2, 0.2f, 2});
        o->setLayer(engine::Layers::nameToLayer(layer));
        o->setTag(tag);
        return o;
    }
};

// Three slabs lie under one another on the same ray from y = 5, so the mask alone decides which
// one is reported.
TEST_F(Raycasts, LayerMaskPicksTheNearestHitOnItsLayers) {
    auto ui = slab("Ui", 3, "BreakableUI");
    auto platform = slab("Platform", 1, "Platform", "Safe");
    auto plain = slab("Plain", -1, "Default");
    struct Case {
        uint32_t mask;
        Ref<SceneObject> expected;
        float distance;
    };
    // Each distance is 5 minus the slab's top face: 5 - 3.1 = 1.9 for Ui, 5 - 1.1 = 3.9 for
    // Platform and 5 + 0.9 = 5.9 for Plain. With the default mask nothing is filtered out above
    // Ui, so the nearest slab wins.
    const Case cases[] = {
        {engine::Layers::mask({"Platform"}), platform, 3.9f},
        {engine::Layers::mask({"BreakableUI"}), ui, 1.9f},
        {engine::Layers::mask({"Default"}), plain, 5.9f},
        {engine::kDefaultRaycastLayers, ui, 1.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected->name());
        engine::RaycastHit hit;
        // The direction has length 2 on purpose of the check below: distances must still come out
        // in world units, 3.9 for Platform and not 1.95.
        ASSERT_TRUE(physics().raycast({0, 5, 0}, {0, -2, 0}, hit, engine::kInfiniteDistance, c.mask));
        EXPECT_EQ(hit.collider->object(), c.expected.get());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 5 - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
        // The slabs have no Rigidbody, so the handle is unset and transform() gives the collider's
        // own object.
        EXPECT_FALSE(hit.rigidbody.isSet());
        EXPECT_EQ(hit.transform(), &c.expected->transform());
    }
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit, 10, engine::Layers::mask({"Platform"})));
    EXPECT_TRUE(hit.collider->gameObject().compareTag("Safe"));
    // The top of Platform is 3.9 away, beyond the limit of 3.5, and the nearer Ui slab is masked
    // out.
    EXPECT_FALSE(physics().raycast({0, 5, 0}, Vector3::down(), hit, 3.5f, engine::Layers::mask({"Platform"})));
    EXPECT_FALSE(physics().raycast({0, 5, 0}, Vector3::up(), hit));

    auto all = physics().raycastAll({0, 5, 0}, Vector3::down());
    // The results are expected in order of distance, nearest first, not in the order of creation.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->object(), ui.get());
    EXPECT_EQ(all[1].collider->object(), platform.get());
    EXPECT_EQ(all[2].collider->object(), plain.get());
    EXPECT_EQ(physics().raycastAll({0, 5, 0}, Vector3::down(), 10, engine::Layers::mask({"Platform"})).size(), 1u);
}

// Both boxes belong to one kinematic body but sit on child objects with different layers. The mask
// has to be tested against the child that was hit, not against the body's object.
TEST_F(Raycasts, CompoundChildrenAreFilteredByTheirOwnLayer) {
    auto body = object("Body", {0, 0, 0});
    auto rigidbody = body->addComponent<engine::Rigidbody>();
    rigidbody->setIsKinematic(true);
    auto top = object("Top", {0, 2, 0}, &body->transform());
    box(top, {1, 1, 1});
    auto bottom = object("Bottom", {0, 0, 0}, &body->transform());
    box(bottom, {1, 1, 1});
    bottom->setLayer(engine::Layers::nameToLayer("Platform"));

    engine::RaycastHit hit;
    // Top spans y 1.5 to 2.5 and lies in the way, but it is not on the Platform layer. The ray
    // passes it and meets Bottom at y = 0.5.
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit, 10, engine::Layers::mask({"Platform"})));
    EXPECT_EQ(hit.collider, bottom->getComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, rigidbody);
    // With a Rigidbody involved, transform() gives the body's transform, while the collider still
    // names the child.
    EXPECT_EQ(hit.transform(), &body->transform());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, top->getComponent<engine::BoxCollider>());
}

TEST_F(Raycasts, TriggersCanBeSkippedAndMovedCollidersAreFoundAtOnce) {
    auto volume = slab("Volume", 2, "Default");
    volume->getComponent<engine::BoxCollider>()->setIsTrigger(true);
    auto solid = slab("Solid", 0, "Default");
    engine::RaycastHit hit;
    // No trigger argument is given here, so this also fixes the default: triggers are hit.
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->object(), volume.get());
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit, 10, engine::kAllLayers, engine::QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->object(), solid.get());

    // A static collider turned away by code (a tower being dragged) is missed before any step.
    solid->transform().setPosition({5, 0, 0});
    // Solid now covers x from 4 to 6, so a ray at x = 0 misses it, and Volume is skipped as a
    // trigger. No steps() call comes between the move and the ray, so the query itself must see
    // the new place.
    EXPECT_FALSE(physics().raycast({0, 5, 0}, Vector3::down(), hit, 10, engine::kAllLayers, engine::QueryTriggers::Ignore));
    ASSERT_TRUE(physics().raycast({5, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->object(), solid.get());
    // Scaled by code: the shape grows before any step (the slab is 0.2 thick).
    solid->transform().setLocalScale({1, 10, 1});
    // The thickness becomes 0.2 * 10 = 2, half of it above the centre at y = 0, which puts the top
    // at 1.
    ASSERT_TRUE(physics().raycast({5, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // Deactivated colliders are gone.
    solid->setActive(false);
    EXPECT_FALSE(physics().raycast({5, 5, 0}, Vector3::down(), hit));
}

TEST_F(Raycasts, ABodyWithoutCollidersFallsThroughEverything) {
    auto ground = slab("Ground", 0, "Default");
    auto ghost = object("Ghost", {0, 2, 0});
    auto body = ghost->addComponent<engine::Rigidbody>();
    steps(50);
    // Fifty steps are one second. At about 9.8 m/s² the body drops some 4.9 m from y = 2, well
    // past the slab at y = 0.
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(physics().raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider->object(), ground.get());
    // Given a collider later, it becomes solid.
    ghost->transform().setPosition({0, 2, 0});
    // The speed gathered in the first fall has to go, or the box would hit the thin slab at about
    // 10 m/s.
    body->setVelocity({});
    box(ghost, {1, 1, 1});
    steps(60);
    // Slab top at 0.1 plus half the box, 0.5, gives 0.6.
    EXPECT_NEAR(ghost->transform().position().y, 0.6f, 0.05f);
}

}  // namespace
}  // namespace physicstest
