#pragma once
// One pre-cut piece of a breakable item. The touching relation between shards forms a graph;
// a break frees the nearest shard and then its neighbours ring by ring, and a shard whose
// neighbours have all gone frees itself.

#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

#include <vector>

namespace ShredderGame {

class BreakableShard : public engine::Component {
public:
    std::vector<engine::Ref<BreakableShard>> surroundingShards;
    bool broken = false;

    BreakableShard() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Frees this shard and up to shardNumber - 1 more, breadth first through the graph; returns
    // their new bodies, this shard's first.
    std::vector<engine::Ref<engine::Rigidbody>> Break(int shardNumber);
    // The next ring: unbroken neighbours of the given shards, each once, in list order.
    std::vector<engine::Ref<BreakableShard>> GetUnbrokenChildren(
        const std::vector<engine::Ref<BreakableShard>>& brokenShards) const;

    void awake() override;
    // Isolation test: a shard with no neighbour left comes loose by itself.
    void update() override;

private:
    engine::Ref<engine::Rigidbody> comeLoose();
};

}  // namespace ShredderGame
