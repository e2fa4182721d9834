#pragma once
// Internal: contact and trigger tracking between steps, and delivery to components.
//
// Pairs are collider pairs. A pair begins when one of its contact points has zero or negative
// distance and stays begun while Bullet keeps any point for it; it ends when the points are gone.
// A collider that leaves the world or changes body drops its pairs without an end event.
// Trigger events reach a body's object once per other collider however many of the body's
// colliders overlap it; the colliders' own objects get one per pair.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class WorldImpl;
struct ColliderState;

struct ContactEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
    struct Side {
        Ref<Collider> collider;
        Ref<SceneObject> colliderObject;
        Ref<SceneObject> bodyObject;  // unset for a static collider
        bool toBody = true;
        Collision collision;
    };
    Kind kind = Kind::CollisionEnter;
    Side sides[2];
};

class ContactTracker {
public:
    // After a step: compares the step's touching pairs with the previous step's.
    void update(WorldImpl& world, uint64_t step);
    // Sends the events found by update(); components may change the world meanwhile.
    void deliver();
    void clear();
    size_t trackedPairs() const { return pairs_.size(); }

private:
    struct Sample {
        btVector3 onA, onB, normal;  // normal from B towards A
        float distance;
    };
    struct Pair {
        Ref<Collider> a, b;  // a has the lower pair id
        uint32_t idA = 0, idB = 0;
        uint32_t bodyA = 0, bodyB = 0;  // body ids at the pair's start; 0 when static
        uint64_t lastSeen = 0;
        bool trigger = false;
        bool touching = false;
        bool penetrating = false;
        std::vector<Sample> samples;
    };

    Pair& touch(ColliderState& a, ColliderState& b, uint64_t step);
    void beginEvent(WorldImpl& world, Pair& pair, ColliderState& a, ColliderState& b);
    void endEvent(Pair& pair, bool silent);
    void countTrigger(uint32_t body, uint32_t other, int delta, bool& toBody);

    std::unordered_map<uint64_t, Pair> pairs_;
    std::unordered_map<uint64_t, int> bodyTriggerCounts_;
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> ending_;
};

}  // namespace engine::detail
