/*
 * Checks how shards come loose from an item. Tests describe a neighbour graph as index lists,
 * build it under one container and call Break on the first shard, or run frames and let shards
 * with no neighbours left break by themselves. Loose shards leave the container, so both the
 * returned bodies and the new parents are checked.
 */
#include "shredder_test_support.h"

using namespace engine;
using namespace ShredderGame;

namespace {

class ShardGraph : public shreddertest::ShredderTest {
protected:
    // Shards under one container, neighbours given as index lists; the container is inactive
    // until `activate()` (as inside an intact item).
    void build(const std::vector<std::vector<int>>& neighbours) {
        container_ = eng().createObject("Shards");
        container_->setActive(false);
        for (size_t i = 0; i < neighbours.size(); ++i) {
            auto o = eng().createObject(std::string(1, char('a' + i)), &container_->transform());
            o->addComponent<BoxCollider>();
            shards_.push_back(o->addComponent<BreakableShard>());
        }
        // A second pass, because a shard may list a neighbour with a higher index, which must
        // exist before it can be linked.
        for (size_t i = 0; i < neighbours.size(); ++i)
            for (int n : neighbours[i]) shards_[i]->surroundingShards.push_back(shards_[size_t(n)]);
        container_->setActive(true);
    }
    std::string names(const std::vector<Ref<Rigidbody>>& bodies) {
        std::string out;
        for (auto& b : bodies) out += b->gameObject().name();
        return out;
    }
    Ref<SceneObject> container_;
    std::vector<Ref<BreakableShard>> shards_;
};

TEST_F(ShardGraph, BreakWalksRingsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> graph;
        int count;
        const char* loose;
    };
    // Shards are named a, b, c by index, so the string shows the order of release. In "star", a
    // count of 3 takes a and its first two neighbours and leaves d. In "duplicates", b is listed
    // twice but released once, and the walk ends below the count because d cannot be reached.
    const Case cases[] = {
        {"single", {{1}, {0}}, 1, "a"},
        {"chain", {{1}, {0, 2}, {1, 3}, {2}}, 3, "abc"},
        {"star", {{1, 2, 3}, {0}, {0}, {0}}, 3, "abc"},
        {"duplicates", {{1, 1, 2}, {0, 2}, {0, 1}, {}}, 5, "abc"},
        {"exhausted", {{1}, {0}, {}}, 9, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // build() appends, so shards of the previous case would otherwise shift the indices.
        shards_.clear();
        build(c.graph);
        auto bodies = shards_[0]->Break(c.count);
        EXPECT_EQ(names(bodies), c.loose);
        for (auto& b : bodies) EXPECT_EQ(b->transform().parent(), nullptr);  // no environment: scene root
        destroyImmediate(container_);
        // These bodies were moved out of the container, so destroying it did not remove them.
        for (auto& b : bodies) destroyImmediate(b->gameObjectRef());
    }
}

TEST_F(ShardGraph, LooseShardsMoveUnderTheEnvironmentKeepingTheirPlacement) {
    auto root = eng().createObject("Environment");
    root->transform().setPosition({5, 0, 0});
    root->addComponent<Environment>();
    build({{1}, {0}});
    container_->transform().setPosition({1, 2, 3});
    auto bodies = shards_[0]->Break(1);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->transform().parent(), &root->transform());
    Vector3 p = bodies[0]->transform().position();
    // The world position is kept: x stays 1, where a carried-over local position of 0 under the
    // environment would give 5.
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_EQ(container_->transform().childCount(), 1);
}

TEST_F(ShardGraph, IsolatedShardsComeLooseByThemselves) {
    // c has no neighbours; b loses its only neighbour a when a is destroyed.
    build({{1}, {0}, {}});
    runFrames(1);
    EXPECT_TRUE(shards_[2]->broken);
    EXPECT_FALSE(shards_[1]->broken);
    // The list of b still has an entry for a, but it now refers to a destroyed shard and no longer
    // counts as a neighbour.
    destroyImmediate(shards_[0]->gameObjectRef());
    runFrames(1);
    EXPECT_TRUE(shards_[1]->broken);
    EXPECT_TRUE(shards_[1]->getComponent<Rigidbody>());
}

}  // namespace
