// The cheaper collision set-up: trigger pairs nobody hears skip the narrowphase, hulls keep a
// bounded number of corners and their volume, one-collider bodies use their shape directly,
// pieces that came loose meet each other as boxes, pairs whose bounds have parted skip the
// narrowphase.

#include "physics_test_support.h"

#include "engine/physics/hull_reduction.h"
#include "engine/physics/world_impl.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <algorithm>
#include <cmath>

namespace physicstest {
namespace {

using engine::detail::WorldImpl;

// Points spread over a sphere (a golden-angle spiral).
std::vector<btVector3> spherePoints(int count, float radius) {
    std::vector<btVector3> points;
    for (int i = 0; i < count; ++i) {
        // Heights are the middles of equal slices, so no point lands on a pole: a count of 4 gives
        // 0.75, 0.25, -0.25 and -0.75. Equal slices of a sphere have equal area, which keeps the
        // spacing even.
        const float y = 1 - 2 * (float(i) + 0.5f) / float(count);
        // The radius of the circle at this height, so each point lies at the given radius from the
        // centre.
        const float r = std::sqrt(1 - y * y);
        const float a = 2.399963f * float(i);
        points.emplace_back(radius * r * std::cos(a), radius * y, radius * r * std::sin(a));
    }
    return points;
}

// Fills positions only, without triangles. The tests here use such a mesh for a convex collider,
// where the corner points are what counts.
std::shared_ptr<engine::MeshData> meshOf(const std::vector<btVector3>& points) {
    auto mesh = std::make_shared<engine::MeshData>();
    for (const btVector3& p : points) mesh->positions.push_back({p.x(), p.y(), p.z()});
    return mesh;
}

// Gives the tests a way below the public interface, to the Bullet objects that stand behind
// colliders and bodies. The pointers are borrowed from the world's own state.
class CollisionOptions : public PhysicsTest {
protected:
    // Manifolds with contact points between the two objects' Bullet objects.
    int touchingManifolds(const btCollisionObject* a, const btCollisionObject* b) {
        auto& dispatcher = *physics().impl().dispatcher;
        int n = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Bullet may store the two objects in either order, so both are tried.
            const bool between = (m->getBody0() == a && m->getBody1() == b) || (m->getBody0() == b && m->getBody1() == a);
            // A manifold can exist without any contact point, for example while two objects are
            // merely close. Only those with points add one.
            n += between && m->getNumContacts() > 0;
        }
        return n;
    }
    // For a collider without a body, such as a lone trigger zone, which has a Bullet object of its
    // own.
    static const btCollisionObject* bulletObjectOf(const engine::Collider& c) {
        return WorldImpl::stateOf(c)->object.get();
    }
    static const btRigidBody* bulletBodyOf(const engine::Rigidbody& b) { return WorldImpl::stateOf(b)->body.get(); }
};

TEST_F(CollisionOptions, HullsKeepBoundedCornersAndTheirVolume) {
    // maxPoints caps the corners, with 0 meaning no cap; corners is the exact number expected
    // back.
    struct Case {
        const char* name;
        std::vector<btVector3> points;
        int maxPoints;
        size_t corners;
    };
    std::vector<btVector3> cube;
    // Three bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. For example, i = 5
    // gives (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
    std::vector<btVector3> cubeWithInside = cube;
    // Lies inside the cube, so it is not a corner and nine points must come back as eight.
    cubeWithInside.emplace_back(0.1f, 0, 0);
    const Case cases[] = {
        {"cube under the limit", cube, 24, 8},
        {"inner points dropped", cubeWithInside, 24, 8},
        {"sphere capped", spherePoints(300, 1), 24, 24},
        {"sphere, no limit", spherePoints(300, 1), 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<btVector3> hull = engine::detail::boundedHull(c.points, c.maxPoints);
        EXPECT_EQ(hull.size(), c.corners);
        const float full = engine::detail::hullVolume(c.points);
        // Picking 24 of the 300 sphere points would enclose clearly less than all of them. The
        // capped hull therefore has to make up for the corners it loses to stay within 0.2
        // percent.
        EXPECT_NEAR(engine::detail::hullVolume(hull), full, 0.002f * full);
    }
    // A flat set has no volume to keep: its corners stay as they are.
    std::vector<btVector3> flat;
    // Dropping the height squashes the sphere onto a disc, so all points share one plane.
    for (const btVector3& p : spherePoints(60, 1)) flat.emplace_back(p.x(), 0, p.z());
    EXPECT_FALSE(engine::detail::boundedHull(flat, 24).empty());
}

TEST_F(CollisionOptions, ACappedHullRestsLikeTheFullOne) {
    floor();
    auto data = meshOf(spherePoints(400, 0.5f));
    auto ball = object("Ball", {0, 1, 0});
    ball->addComponent<engine::Rigidbody>();
    auto collider = ball->addComponent<engine::MeshCollider>();
    collider->setConvex(true);
    collider->setMeshData(data);
    steps(150);
    // The cast yields null for any other shape type, so this also checks that the collider really
    // became a convex hull.
    auto* hull = dynamic_cast<btConvexHullShape*>(WorldImpl::stateOf(*collider)->shape.get());
    ASSERT_NE(hull, nullptr);
    // The collider was given 400 points and no limit of its own, so the cap comes from the world's
    // default options.
    EXPECT_EQ(hull->getNumPoints(), 24);
    // The centre of a ball of radius 0.5 should rest about that high. A hull that shrank while
    // being capped would sit lower.
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
}

// Updates every frame but takes no physics callbacks.
class Bystander : public engine::Component {
public:
    void update() override { ++frames; }
    int frames = 0;
};
// Overrides nothing itself; its callbacks come from the base class. A check that looked only at
// the class's own overrides would miss it.
class InheritedRecorder : public Recorder {};
// The override is private, so naming it from outside does not compile, yet a virtual call through
// the base class still reaches it. Listener detection has to cope with that.
class PrivateListener : public engine::Component {
public:
    int enters = 0;

private:
    void onTriggerEnter(engine::Collider&) override { ++enters; }
};

// The parameter is the value given to skipUnheardTriggers, so each test runs once with skipping
// and once without.
class TriggerPairs : public CollisionOptions, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerPairs, UnheardPairsSkipTheNarrowphaseUntilAListenerAppears) {
    const bool skip = GetParam();
    // Reads the current options and changes one field, which leaves the others as they were.
    auto options = physics().collisionOptions();
    options.skipUnheardTriggers = skip;
    physics().setCollisionOptions(options);
    auto zone = object("Zone", {0, 0, 0});
    auto trigger = box(zone, {4, 4, 4});
    trigger->setIsTrigger(true);
    auto drum = object("Drum", {0, 0, 0});
    box(drum, {1, 1, 1});
    // A kinematic drum stays at the centre of the zone, so the two overlap throughout and only the
    // listeners change.
    drum->addComponent<engine::Rigidbody>()->setIsKinematic(true);
    steps(3);
    // The zone has no body and is found through its collider, the drum through its body. Both
    // pointers are reused to the end, across the components added and removed below.
    const btCollisionObject* zoneObject = bulletObjectOf(*trigger);
    const btCollisionObject* drumObject = bulletBodyOf(*drum->getComponent<engine::Rigidbody>());
    EXPECT_EQ(touchingManifolds(zoneObject, drumObject), skip ? 0 : 1);

    // A component that overrides no physics callback hears nothing: still skipped.
    auto bystander = drum->addComponent<Bystander>();
    steps(1);
    EXPECT_EQ(touchingManifolds(zoneObject, drumObject), skip ? 0 : 1);

    // A listener on either side (here one that inherits its callbacks): a skipped pair begins
    // at the next step.
    auto log = zone->addComponent<InheritedRecorder>();
    steps(1);
    // Without skipping, the pair began in the first steps, before this recorder existed, so it
    // hears no enter. With skipping, the pair begins only now.
    EXPECT_EQ(log->count("triggerEnter"), skip ? 1 : 0);
    EXPECT_EQ(touchingManifolds(zoneObject, drumObject), 1);

    // Without one again, the pair's points go and it ends unheard.
    engine::destroyImmediate(Ref<engine::Component>(log));
    steps(1);
    EXPECT_EQ(touchingManifolds(zoneObject, drumObject), skip ? 0 : 1);

    // A callback overridden out of reach (private) still counts.
    auto hidden = drum->addComponent<PrivateListener>();
    steps(1);
    // The same difference as before: only a pair that had been skipped can begin again.
    EXPECT_EQ(hidden->enters, skip ? 1 : 0);
}

// The suffix in the test name tells which of the two modes failed.
INSTANTIATE_TEST_SUITE_P(Skipping, TriggerPairs, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Skipped" : "Computed"; });

TEST_F(CollisionOptions, OneColliderBodiesUseTheirShapeAndSwitchAsCollidersComeAndGo) {
    floor();
    auto crate = object("Crate", {0, 3, 0});
    auto body = crate->addComponent<engine::Rigidbody>();
    auto log = crate->addComponent<Recorder>();
    auto first = object("First", {0, 3, 0}, &crate->transform());
    auto firstBox = box(first, {1, 1, 1});
    // Brings the changes into Bullet without stepping, so the crate is still at height 3 for the
    // rays.
    physics().syncTransforms();
    // The reference is kept while colliders come and go: the body has to stay the same object and
    // change only its shape.
    const btRigidBody& bullet = *bulletBodyOf(*body);
    EXPECT_EQ(bullet.getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    // The ray has to name the child's collider even though Bullet sees only the body's single
    // shape.
    EXPECT_EQ(physics().raycastAll({0, 10, 0}, Vector3::down()).front().collider, firstBox);

    auto second = object("Second", {1, 3, 0}, &crate->transform());
    auto secondBox = box(second, {1, 1, 1});
    physics().syncTransforms();
    // Two boxes with different offsets need a compound to hold them.
    EXPECT_EQ(bullet.getCollisionShape()->getShapeType(), COMPOUND_SHAPE_PROXYTYPE);
    EXPECT_EQ(physics().raycastAll({1, 10, 0}, Vector3::down()).front().collider, secondBox);

    // The collider left over sits at x = 1 on the body, not at its origin. With no compound to
    // hold that offset, it has to be kept another way, which the next two rays check: one hits the
    // box at x = 1, the other passes x = 0 and reaches the floor.
    engine::destroyImmediate(first);
    physics().syncTransforms();
    EXPECT_EQ(bullet.getCollisionShape()->getShapeType(), BOX_SHAPE_PROXYTYPE);
    EXPECT_EQ(physics().raycastAll({1, 10, 0}, Vector3::down()).front().collider, secondBox);
    EXPECT_TRUE(physics().raycastAll({0, 10, 0}, Vector3::down()).front().collider->object()->name() == "Floor");

    // The one left falls on its own place and reports the contact as its own.
    steps(100);
    EXPECT_NEAR(second->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(second->transform().position().x, 1.0f, 0.02f);
    ASSERT_NE(log->first("enter"), nullptr);
    // The contact comes from a body with a plain shape, but must still be reported under the
    // child's collider.
    EXPECT_EQ(log->first("enter")->collision.thisCollider, secondBox);
}

TEST_F(CollisionOptions, AColliderMovedOnItsBodyMovesItsShape) {
    auto crate = object("Crate", {0, 0, 0});
    auto body = crate->addComponent<engine::Rigidbody>();
    body->setUseGravity(false);
    auto a = object("A", {0, 0, 0}, &crate->transform());
    box(a, {1, 1, 1});
    auto b = object("B", {2, 0, 0}, &crate->transform());
    auto moved = box(b, {1, 1, 1});
    // Builds the shape at the old place first, so the move below has to update something that
    // already exists.
    physics().syncTransforms();
    b->transform().setLocalPosition({0, 3, 0});
    // Neither a step nor a sync comes between the move and this read, so bounds has to take in the
    // pending change itself.
    EXPECT_NEAR(moved->bounds().center.y, 3.0f, 1e-3f);
    EXPECT_NEAR(moved->bounds().center.x, 0.0f, 1e-3f);
}

TEST_F(CollisionOptions, HullBoxesFollowTheHullsAxesAndKeepItsVolume) {
    // A 2 x 0.2 x 1 slab turned 30 degrees about Z.
    engine::MeshData slab;
    const Quaternion turn = Quaternion::euler(0, 0, 30);
    for (int i = 0; i < 8; ++i)
        slab.positions.push_back(turn * Vector3{i & 1 ? 1.0f : -1.0f, i & 2 ? 0.1f : -0.1f, i & 4 ? 0.5f : -0.5f});
    // Unit scale and a cap of 24 leave all eight corners in place.
    const engine::detail::HullPoints hull = engine::detail::hullPointsOf(slab, {1, 1, 1}, 24);
    btVector3 half = hull.boxHalfExtents;
    // 8 x 1 x 0.1 x 0.5 = 0.4, the slab's own volume. A box along the world axes would need about
    // 2.15, so this fails if the turn is ignored.
    EXPECT_NEAR(8 * half.x() * half.y() * half.z(), 0.4f, 1e-3f);
    std::vector<float> sorted{half.x(), half.y(), half.z()};
    // The box may list its axes in any order, so the half extents are sorted before comparing.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NEAR(sorted[0], 0.1f, 1e-3f);
    EXPECT_NEAR(sorted[1], 0.5f, 1e-3f);
    EXPECT_NEAR(sorted[2], 1.0f, 1e-3f);
    // The corners are symmetric about the origin, so the box must be centred there too.
    EXPECT_NEAR(hull.boxFrame.getOrigin().length(), 0.0f, 1e-4f);
}

TEST_F(CollisionOptions, PiecesThatCameLooseMeetEachOtherAsBoxesAndStillPile) {
    floor();
    auto cube = std::make_shared<engine::MeshData>();
    for (int i = 0; i < 8; ++i) cube->positions.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    // Two hull pieces of one body come loose: bodies of their own, moved out from under it.
    auto item = object("Item", {0, 0.5f, 0});
    item->addComponent<engine::Rigidbody>();
    std::vector<Ref<SceneObject>> pieces;
    // The centres start at heights 0.5 and 2, which leaves a gap of 0.5 between the cubes. The
    // upper one has to fall before they touch.
    for (float y : {0.0f, 1.5f}) {
        auto piece = object("Piece", {0, 0.5f + y, 0}, &item->transform());
        auto hull = piece->addComponent<engine::MeshCollider>();
        hull->setConvex(true);
        hull->setMeshData(cube);
        pieces.push_back(piece);
    }
    // Lets both pieces take part in the item's body first, so that they really come loose from one
    // afterwards.
    steps(1);
    std::vector<Ref<Recorder>> logs;
    for (auto& piece : pieces) {
        // The piece gets its own body while it is still a child and only then leaves the parent.
        // Passing true keeps it where it was.
        piece->addComponent<engine::Rigidbody>();
        piece->transform().setParent(nullptr, true);
        logs.push_back(piece->addComponent<Recorder>());
    }
    engine::destroyImmediate(item);
    // Was never part of another body and stands well apart, so it shows that the mark is not put
    // on ordinary bodies.
    auto plainBody = dynamicBox("Root box", {5, 0.5f, 0});
    steps(150);
    for (auto& piece : pieces)
        EXPECT_EQ(bulletBodyOf(*piece->getComponent<engine::Rigidbody>())->getUserIndex2(), WorldImpl::kBoxedPiece);
    EXPECT_NE(bulletBodyOf(*plainBody->getComponent<engine::Rigidbody>())->getUserIndex2(), WorldImpl::kBoxedPiece);
    // The upper one rests on the lower one, and each heard the other.
    EXPECT_NEAR(pieces[0]->transform().position().y, 0.5f, 0.03f);
    // The upper piece came down from 2 to 1.5. The tolerance is wider because it rests on another
    // moving body.
    EXPECT_NEAR(pieces[1]->transform().position().y, 1.5f, 0.05f);
    ASSERT_NE(logs[1]->first("enter"), nullptr);
    // The first contact of the upper piece must be with the lower one, not with the floor.
    EXPECT_EQ(logs[1]->first("enter")->collision.gameObject, pieces[0]);
}

// Two weightless boxes 0.08 apart (inside the broadphase's padding), then one drifts into the
// other and away again.
struct ApartRun {
    int pairedManifolds = 0;  // between the two while apart, empty ones included
    std::vector<std::pair<int, std::string>> events;  // (step, kind) on the first box
    // Stays 0 if the boxes never meet, which the caller's check for 0.5 would catch.
    float enterSpeed = 0;
};

class ApartPairs : public CollisionOptions {
protected:
    // Plays the same scene with the option on or off and returns what can be compared. The boxes
    // are created anew on each call, so a second run needs a fresh engine.
    ApartRun run(bool skip) {
        auto options = physics().collisionOptions();
        options.skipApartPairs = skip;
        physics().setCollisionOptions(options);
        auto a = dynamicBox("A", {0, 0, 0});
        auto b = dynamicBox("B", {1.08f, 0, 0});
        for (auto& o : {a, b}) o->getComponent<engine::Rigidbody>()->setUseGravity(false);
        auto log = a->addComponent<Recorder>();
        // Gives the broadphase time to pair the boxes before the manifolds are counted.
        steps(2);
        ApartRun out;
        const btCollisionObject* ba = bulletBodyOf(*a->getComponent<engine::Rigidbody>());
        const btCollisionObject* bb = bulletBodyOf(*b->getComponent<engine::Rigidbody>());
        auto& dispatcher = *physics().impl().dispatcher;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Counts empty manifolds too, unlike touchingManifolds, because the question is
            // whether the narrowphase took up the pair at all.
            out.pairedManifolds += (m->getBody0() == ba && m->getBody1() == bb) || (m->getBody0() == bb && m->getBody1() == ba);
        }
        // At 0.5 units per second the gap of 0.08 closes after 0.16 seconds.
        b->getComponent<engine::Rigidbody>()->setVelocity({-0.5f, 0, 0});
        size_t seen = 0;
        // Takes only the entries added since the last call and stamps them with the step. It must
        // run after every step, or events would get too late a number.
        auto record = [&](int step) {
            for (; seen < log->entries.size(); ++seen) out.events.emplace_back(step, log->entries[seen].kind);
        };
        for (int step = 0; step < 30; ++step) steps(1), record(step);
        if (auto* enter = log->first("enter")) out.enterSpeed = enter->collision.relativeVelocity.magnitude();
        // The hit may have set the first box moving, so it is stopped before the other one is sent
        // away.
        a->getComponent<engine::Rigidbody>()->setVelocity({});
        b->getComponent<engine::Rigidbody>()->setVelocity({1, 0, 0});
        // The numbering continues from the first loop, so a step number stands for one moment of
        // the whole run.
        for (int step = 30; step < 60; ++step) steps(1), record(step);
        return out;
    }
};

TEST_F(ApartPairs, PairsWhoseBoundsPartSkipTheNarrowphaseWithTheSameEvents) {
    const ApartRun skipped = run(true);
    restart();
    // The restart replaced the engine, so the fixture's world has to be looked up again before the
    // second run uses it.
    physics_ = engine::PhysicsWorld::of(eng());
    const ApartRun computed = run(false);
    EXPECT_EQ(skipped.pairedManifolds, 0);
    // The boxes are apart but close enough to be paired, so the computed run holds one manifold
    // without needing a contact.
    EXPECT_EQ(computed.pairedManifolds, 1);
    // Stops here on a wrong count, since both entries are read by index.
    ASSERT_EQ(computed.events.size(), 2u);
    EXPECT_EQ(computed.events[0].second, "enter");
    EXPECT_EQ(computed.events[1].second, "exit");
    // Compares step numbers as well as kinds, so an enter or exit that came even one step late
    // through skipping would fail.
    EXPECT_EQ(skipped.events, computed.events);
    EXPECT_NEAR(skipped.enterSpeed, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(skipped.enterSpeed, computed.enterSpeed);
}

}  // namespace
}  // namespace physicstest
