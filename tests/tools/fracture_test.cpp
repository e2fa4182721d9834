/*
 * Checks how solids are cut into shards and how the shards are linked. The path under test runs
 * from a part model through the shard count of each part and the Voronoi cells to neighbour lists,
 * and from those to connected groups. Solids are compared by volume and overlap within small
 * tolerances, while counts and groups must match exactly.
 */
#include "tools/content_gen/fracture/shard_graph.h"
#include "tools/content_gen/fracture/voronoi_fracture.h"
#include "tools/content_gen/geometry/part_recipe.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

using content::ConvexPolyhedron;
using content::Vec3;

namespace {

ConvexPolyhedron box(Vec3 lo, Vec3 hi) { return ConvexPolyhedron::box(lo, hi); }

content::PartModel model(const char* json) { return content::readPartModel(nlohmann::json::parse(json), "test"); }

}  // namespace

TEST(VoronoiFracture, CellsPartitionTheSolid) {
    // A box of 2 x 1 x 0.5 with a pyramid 0.5 high on its top face: volume 1 + 1/6, with slanted
    // faces as well as straight ones.
    ConvexPolyhedron solid = ConvexPolyhedron::hull(
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 0, 0.5}, {2, 0, 0.5}, {0, 1, 0.5}, {2, 1, 0.5}, {1, 1.5, 0.25}});
    auto cells = content::voronoiCells(solid, 12, 42);
    ASSERT_EQ(cells.size(), 12u);
    double total = 0;
    // Three checks together prove a partition: no cell leaves the solid, no two cells overlap, and
    // the volumes add up to the whole.
    for (size_t i = 0; i < cells.size(); ++i) {
        total += cells[i].volume();
        for (const auto& p : cells[i].vertices()) EXPECT_TRUE(solid.contains(p, 1e-7));
        for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_NEAR(content::overlapVolume(cells[i], cells[j]), 0, 1e-9);
    }
    EXPECT_NEAR(total, solid.volume(), 1e-9);
    // The same seed cuts the same way.
    auto again = content::voronoiCells(solid, 12, 42);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].centroid(), again[i].centroid());
}

TEST(VoronoiFracture, ShardCountsFollowVolumeAndFixedPieces) {
    auto m = model(R"({"colors": {"a": "#000000"}, "parts": [
        {"shape": "box", "size": [3, 1, 1], "color": "a"},
        {"shape": "box", "size": [1, 1, 1], "position": [2, 0, 0], "color": "a"},
        {"shape": "box", "size": [0.1, 0.1, 0.1], "position": [0, 0.55, 0], "color": "a"},
        {"shape": "box", "size": [1, 1, 1], "position": [-2, 0, 0], "color": "a", "pieces": 2}]})");
    struct Case {
        int target;
        std::vector<int> expected;
    };
    // The volumes are 3, 1 and 0.001, and the fourth part is fixed at 2. For 20, the fixed 2 and
    // one for each other part leave 15. The shares are 11.25, 3.75 and 0.004, so 11, 3 and 0 are
    // given out, and the one left goes to the largest remainder, 0.75: 12, 5 and 1. For 4 the
    // result adds up to 5, because no part may go without a shard.
    const Case cases[] = {
        {20, {12, 5, 1, 2}},  // 15 spare shared by volume; the tiny part keeps its one
        {4, {1, 1, 1, 2}},    // fewer than the parts need: one each, fixed counts kept
        {6, {2, 1, 1, 2}},    // the one spare goes to the largest remainder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(content::allocateShardCounts(m.parts, c.target), c.expected);
    }
}

TEST(ShardGraph, NeighboursShareFaceAreaOrVolume) {
    struct Case {
        const char* name;
        ConvexPolyhedron other;
        bool neighbours;
    };
    // Each case places a second box against this unit cube. Touching along an edge or at a corner
    // has neither area nor volume, so it makes no neighbours.
    const ConvexPolyhedron unit = box(Vec3(0), Vec3(1));
    const Case cases[] = {
        {"shared face", box({1, 0, 0}, {2, 1, 1}), true},
        {"part of a face", box({1, 0.5, 0.5}, {2, 3, 3}), true},
        {"overlapping", box({0.5, 0.5, 0.5}, {2, 2, 2}), true},
        {"edge only", box({1, 1, 0}, {2, 2, 1}), false},
        {"corner only", box({1, 1, 1}, {2, 2, 2}), false},
        {"apart", box({1.01, 0, 0}, {2, 1, 1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lists = content::shardNeighbours({&unit, &c.other}, 2.0);
        EXPECT_EQ(lists[0].size(), c.neighbours ? 1u : 0u);
        // A link must appear in both lists or in neither.
        EXPECT_EQ(lists[0].size(), lists[1].size());
    }
}

TEST(ShardGraph, GroupsSplitWhereNothingTouches) {
    EXPECT_EQ(content::connectedGroups({{1}, {0, 2}, {1}}).size(), 1u);
    // Shards 0 and 1 form a pair, 2 and 3 another, and 4 has no neighbour, which makes it a group
    // of its own.
    auto groups = content::connectedGroups({{1}, {0}, {3}, {2}, {}});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(groups[2], (std::vector<int>{4}));
}

TEST(ShardGraph, FractureOfTouchingPartsIsConnected) {
    auto m = model(R"({"colors": {"a": "#000000"}, "parts": [
        {"shape": "cylinder", "radius": 0.5, "height": 1, "color": "a"},
        {"shape": "sphere", "radius": 0.3, "position": [0, 0.7, 0], "color": "a"},
        {"shape": "box", "size": [0.2, 1, 0.2], "position": [0, -1, 0], "color": "a"}]})");
    // The sphere reaches into the cylinder's top and the box meets its bottom at y = -0.5, so
    // links must also form between shards of different parts.
    auto shards = content::fractureModel(m, 16, 7);
    ASSERT_EQ(shards.size(), 16u);
    // These pointers refer into `shards`, which must not change while they are in use.
    std::vector<const ConvexPolyhedron*> solids;
    for (const auto& s : shards) solids.push_back(&s.solid);
    auto lists = content::shardNeighbours(solids, 2.5);
    EXPECT_EQ(content::connectedGroups(lists).size(), 1u);
    // Every link is listed from both sides.
    for (size_t i = 0; i < lists.size(); ++i)
        for (int j : lists[i]) EXPECT_NE(std::find(lists[size_t(j)].begin(), lists[size_t(j)].end(), int(i)), lists[size_t(j)].end());
}
