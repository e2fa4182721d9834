#include "shredder_test_support.h"

#include "engine/physics/collision.h"
#include "engine/render/particle_system.h"
#include "shredder/shredder.h"

#include <set>

using namespace engine;
using namespace ShredderGame;

namespace {

class BreakableTest : public shreddertest::ShredderTest {
protected:
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0 and heights in the tests
    // can be read as heights above the floor.
    void SetUp() override {
        ShredderTest::SetUp();
        floor_ = makeStaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    }
    Ref<SceneObject> floor_;
};

// Falls 3.5 m (about 0.84 s, more than the longest first wait of 0.7 s) onto the floor.
TEST_F(BreakableTest, BreaksOnAHardContactInsideTheWorkingZoneOnly) {
    struct Case { const char* zoneName; bool breaks; };
    // The zone's name must match exactly, including upper and lower case: "hotspot" does not
    // count, and neither does a longer name that contains it.
    const Case cases[] = {{"Hotspot", true}, {"Not a hotspot", false}, {"hotspot", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoneName);
        // Centred at y = 2 and 6 high, the zone spans -1 to 5 and so holds both the drop point and
        // the place of impact.
        auto zone = makeStaticBox(c.zoneName, {0, 2, 0}, {4, 6, 4}, true);
        auto item = makeItem({0, 4, 0});
        auto breakable = item->getComponent<Breakable>();
        runFrames(90);
        EXPECT_EQ(breakable->hasBroken(), c.breaks);
        EXPECT_GT(breakable->hitMagnitude, c.breaks ? 1.0f : -1.0f);
        destroyImmediate(item);
        destroyImmediate(zone);
        // One frame after the removal, so that the next case starts without leftovers of this one.
        runFrames(1);
    }
}

// Two kinematic bars turning about X under the drop point, like the machine's drums.
TEST_F(BreakableTest, RunningMachineBreaksAnItemInItsWorkingZoneOnly) {
    for (bool withZone : {true, false}) {
        SCOPED_TRACE(withZone ? "with zone" : "without zone");
        auto machineObject = eng().createObject("Machine");
        // The machine stays inactive until its drums are in both lists, so it does not start with
        // incomplete ones.
        machineObject->setActive(false);
        auto machine = machineObject->addComponent<Shredder>();
        machine->revolutionsPerMinute = 60;
        // Each bar is 1 deep, so they cover z from -1.05 to -0.05 and from 0.05 to 1.05. The gap
        // of 0.1 is too narrow for the item to fall through.
        for (float z : {-0.55f, 0.55f}) {
            auto drum = eng().createObject("Drum", &machineObject->transform());
            drum->transform().setLocalPosition({0, 0.6f, z});
            auto body = drum->addComponent<Rigidbody>();
            body->setIsKinematic(true);
            body->setUseGravity(false);
            drum->addComponent<BoxCollider>()->setSize({2, 0.3f, 1});
            (z < 0 ? machine->clockwiseDrums : machine->counterClockwiseDrums).push_back(body);
        }
        machineObject->setActive(true);
        Ref<SceneObject> zone;
        if (withZone) zone = makeStaticBox("Hotspot", {0, 2, 0}, {3, 3, 3}, true);
        auto item = makeItem({0, 3.2f, 0}, 10);
        item->transform().setLocalScale({0.4f, 0.4f, 0.4f});
        auto breakable = item->getComponent<Breakable>();
        // Stops at the break when there is a zone. Without one, all 240 frames run, which gives
        // the item time to break wrongly.
        for (int i = 0; i < 60 * 4 && !breakable->hasBroken(); ++i) runFrames(1);
        EXPECT_EQ(breakable->hasBroken(), withZone);
        destroyImmediate(machineObject);
        destroyImmediate(item);
        if (zone) destroyImmediate(zone);
        runFrames(1);
    }
}

TEST_F(BreakableTest, FirstBreakWithDefaultsAndTenShards) {
    makeStaticBox("Hotspot", {0, 2, 0}, {4, 6, 4}, true);
    auto item = makeItem({0, 4, 0});
    auto breakable = item->getComponent<Breakable>();
    Transform& container = *breakable->shards;
    EXPECT_FALSE(container.gameObject().activeSelf());
    for (int i = 0; i < 90 && !breakable->hasBroken(); ++i) runFrames(1);
    ASSERT_TRUE(breakable->hasBroken());
    // lerp(1, 10, 0.15) is 1 + 9 * 0.15 = 2.35, rounded down to 2, so 10 - 2 = 8 shards stay in
    // the container.
    EXPECT_EQ(container.childCount(), 8);  // floor(lerp(1, 10, 0.15)) = 2 came loose
    EXPECT_NEAR(breakable->breakThreshold, 0.95f, 1e-6f);
    EXPECT_NEAR(breakable->minTimer, 0.2125f, 1e-6f);
    EXPECT_NEAR(breakable->maxTimer, 0.2975f, 1e-6f);
    EXPECT_GE(breakable->simulateTimerValue(), 0.2125f);
    EXPECT_LE(breakable->simulateTimerValue(), 0.2975f);
    EXPECT_TRUE(container.gameObject().activeSelf());
    EXPECT_FALSE(breakable->fullMesh->activeSelf());
    // The loose pieces are bodies of their own with the mass decrement (1 / 10).
    auto body = item->getComponent<Rigidbody>();
    // The mass drops by one decrement for this break and not per piece: 1 - 0.1 = 0.9, although
    // two pieces left.
    EXPECT_NEAR(body->mass(), 0.9f, 1e-6f);
    int loose = 0;
    // Loose shards become roots of a scene, while the other eight stay below the container, so
    // looking at roots alone finds just the loose ones.
    for (Scene* scene : eng().loadedScenes())
        for (auto& root : scene->roots())
            if (auto shard = root->getComponent<BreakableShard>()) {
                EXPECT_TRUE(shard->broken);
                EXPECT_NEAR(root->getComponent<Rigidbody>()->mass(), 0.1f, 1e-6f);
                ++loose;
            }
    EXPECT_EQ(loose, 2);
}

// Every particle of a break takes one of the item's own colours: none is a blend of two keys
// (red and green blend into a dull brown speck).
TEST_F(BreakableTest, BreakParticlesEachTakeOneOfTheItemsColours) {
    makeStaticBox("Hotspot", {0, 2, 0}, {4, 6, 4}, true);
    auto effect = eng().createObject("Effect");  // bursts on its own too: only its copy counts
    auto system = effect->addComponent<ParticleSystem>();
    system->looping = false;
    system->emissionRate = 0;
    system->bursts = {{0, 40, 40, 1, 0.01f}};
    system->simulationSpace = ParticleSimulationSpace::World;
    auto item = makeItem({0, 4, 0});
    auto breakable = item->getComponent<Breakable>();
    breakable->particlesTemplate = effect;
    const std::vector<Color> palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0.2f, 0.4f, 1, 1}};
    breakable->colors = Gradient{{{palette[0], 0}, {palette[1], 0.5f}, {palette[2], 1}}, {}, GradientMode::Blend};
    for (int i = 0; i < 90 && !breakable->hasBroken(); ++i) runFrames(1);
    ASSERT_TRUE(breakable->hasBroken());
    runFrames(1);
    std::vector<Ref<ParticleSystem>> bursts;
    for (Scene* scene : eng().loadedScenes())
        for (auto& root : scene->roots())
            if (root.get() != effect.get())
                if (auto ps = root->getComponent<ParticleSystem>()) bursts.push_back(ps);
    ASSERT_FALSE(bursts.empty());
    std::set<size_t> used;
    for (const auto& p : bursts.front()->particles()) {
        size_t k = 0;
        while (k < palette.size() && !(p.color == palette[k])) ++k;
        ASSERT_LT(k, palette.size()) << p.color.r << " " << p.color.g << " " << p.color.b;
        used.insert(k);
    }
    EXPECT_EQ(used.size(), palette.size()) << "one burst shows all of the item's colours";
}

TEST_F(BreakableTest, PaysItsRewardOnceWhenItLeavesAfterABreakAndNothingOtherwise) {
    auto holder = eng().createObject("Progress");
    holder->addComponent<AppData>();
    floor_->addComponent<Ground>();
    makeStaticBox("Hotspot", {0, 2, 0}, {4, 6, 4}, true);

    auto broken = makeItem({0, 4, 0}, 10, 7);
    auto brokenBreakable = broken->getComponent<Breakable>();
    auto intact = makeItem({6, 1, 0}, 10, 100);  // outside the zone: never breaks
    std::vector<std::pair<int, int>> paid;  // (reward, balance) as each payout is announced
    Vector3 from;
    const int listener = Breakable::RewardPaid.addListener([&](Breakable& item) {
        paid.emplace_back(item.coinReward, AppData::Coins());
        from = item.lastBreakPoint();
    });
    runFrames(60 * 7);  // the ground removes both destroyAfter (5 s) after they land
    Breakable::RewardPaid.removeListener(listener);
    EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{7, 7}})) << "announced once, after the balance changed";
    EXPECT_TRUE(std::abs(from.x) <= 2 && from.y >= -1 && from.y <= 5 && std::abs(from.z) <= 2)
        << "the show starts where it broke, inside the working zone";
    EXPECT_TRUE(brokenBreakable->hasBroken());
    EXPECT_FALSE(broken);
    EXPECT_FALSE(intact);
    EXPECT_EQ(AppData::Coins(), 7);
    runFrames(60);
    EXPECT_EQ(AppData::Coins(), 7);
}

// Two shards: the first break looses one; once that one is gone the other has no neighbour left
// and comes loose by itself, which empties the item: it leaves and pays then, not at teardown.
TEST_F(BreakableTest, AnItemWhoseLastShardCameLooseByItselfLeavesAndPays) {
    auto holder = eng().createObject("Progress");
    holder->addComponent<AppData>();
    makeStaticBox("Hotspot", {0, 2, 0}, {4, 6, 4}, true);
    auto item = makeItem({0, 4, 0}, 2, 7);
    auto breakable = item->getComponent<Breakable>();
    for (int i = 0; i < 120 && !breakable->hasBroken(); ++i) runFrames(1);
    ASSERT_TRUE(breakable->hasBroken());
    ASSERT_EQ(breakable->shards->childCount(), 1);
    breakable->breakThreshold = 1e9f;  // no second break: the last shard leaves by itself
    runFrames(60 * 5 + 10);             // the loose shard's destroyAfter, then a few frames
    EXPECT_FALSE(item);
    EXPECT_EQ(AppData::Coins(), 7);
}

// Whatever reaches the removal volume goes at the end of that frame; a broken item pays.
TEST_F(BreakableTest, TheRemovalVolumeRemovesAndPaysAtOnce) {
    auto holder = eng().createObject("Progress");
    holder->addComponent<AppData>();
    makeStaticBox("Hotspot", {0, 2, 0}, {4, 6, 4}, true);
    makeStaticBox("Removal Volume", {0, -20, 0}, {100, 10, 100}, true)->addComponent<RemovalVolume>();
    auto broken = makeItem({0, 4, 0}, 10, 7);
    auto intact = makeItem({30, 4, 0}, 10, 100);
    auto breakable = broken->getComponent<Breakable>();
    for (int i = 0; i < 120 && !breakable->hasBroken(); ++i) runFrames(1);
    ASSERT_TRUE(breakable->hasBroken());
    Ref<SceneObject> shard;
    for (Scene* scene : eng().loadedScenes())
        for (const auto& root : scene->roots())
            if (root->name().rfind("Shard", 0) == 0 && root->getComponent<Rigidbody>()) shard = root->self();
    ASSERT_TRUE(shard) << "a loose shard";
    for (const auto& o : {broken, intact, shard}) {
        o->transform().setPosition({o->transform().position().x, -18, 0});
        o->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    }
    runFrames(3);
    EXPECT_FALSE(broken);
    EXPECT_FALSE(intact);
    EXPECT_FALSE(shard);
    EXPECT_EQ(AppData::Coins(), 7) << "the broken one pays, the intact one does not";
}

}  // namespace
