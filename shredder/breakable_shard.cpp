/*
 * Frees shards by walking the neighbour graph breadth first: Break loosens its own shard, then
 * takes ring after ring from GetUnbrokenChildren until the requested count is met or the graph
 * runs out. The broken flags double as the visited marks of that walk, so comeLoose has to set
 * them before the next ring is gathered.
 */
#include "shredder/breakable_shard.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "shredder/environment.h"

#include <algorithm>

namespace ShredderGame {

void BreakableShard::awake() {
    for (auto& neighbour : surroundingShards)
        if (neighbour.isSet()) neighbour->broken = false;
}

void BreakableShard::update() {
    if (broken) return;
    // One living neighbour is enough to hold the shard. A destroyed reference tests false here
    // although isSet still accepts it.
    for (const auto& neighbour : surroundingShards)
        if (neighbour) return;
    Break(1);
}

engine::Ref<engine::Rigidbody> BreakableShard::comeLoose() {
    broken = true;
    auto body = gameObject().addComponent<engine::Rigidbody>();
    engine::Transform* root = Environment::instance ? &Environment::instance->transform() : nullptr;
    // The shard leaves its item's hierarchy, so it no longer shares the item's fate; without an
    // environment the new parent is null.
    transform().setParent(root, true);
    return body;
}

std::vector<engine::Ref<engine::Rigidbody>> BreakableShard::Break(int shardNumber) {
    std::vector<engine::Ref<engine::Rigidbody>> bodies{comeLoose()};
    std::vector<engine::Ref<BreakableShard>> frontier{self<BreakableShard>()};
    // For shardNumber 4 this is 3: a first ring of 2 comes loose whole and leaves 1, so the second
    // ring gives one shard and the walk stops.
    int remaining = shardNumber - 1;
    for (;;) {
        frontier = GetUnbrokenChildren(frontier);
        if (frontier.empty()) return bodies;
        for (int i = 0; i < int(frontier.size()); ++i) {
            if (i == remaining) return bodies;
            bodies.push_back(frontier[size_t(i)]->comeLoose());
        }
        remaining -= int(frontier.size());
    }
}

std::vector<engine::Ref<BreakableShard>> BreakableShard::GetUnbrokenChildren(
    const std::vector<engine::Ref<BreakableShard>>& brokenShards) const {
    std::vector<engine::Ref<BreakableShard>> result;
    for (const auto& shard : brokenShards) {
        if (!shard.isSet()) continue;
        for (const auto& neighbour : shard->surroundingShards) {
            // A destroyed neighbour keeps its last flag; an unset entry is a data error.
            if (!neighbour.isSet() || neighbour->broken) continue;
            // Two shards of one ring can share a neighbour; listing it twice would give it a
            // second body and use up the count.
            if (std::find(result.begin(), result.end(), neighbour) == result.end()) result.push_back(neighbour);
        }
    }
    return result;
}

}  // namespace ShredderGame
