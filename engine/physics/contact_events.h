#pragma once
// Internal: contact and trigger tracking between steps, and delivery to components.
//
// Pairs are collider pairs. A pair begins when one of its contact points has zero or negative
// distance and stays begun while Bullet keeps any point for it; it ends when the points are gone
// (judged after each step, so a pair whose manifold is rebuilt between steps carries on).
// A collider that leaves the world or changes body drops its pairs without an end event.
// Trigger events reach a body's object once per other collider however many of the body's
// colliders overlap it; the colliders' own objects get one per pair.

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/flat_map.h"

#include <LinearMath/btVector3.h>

class btPersistentManifold;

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
    ContactTracker();
    ~ContactTracker();
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // Bullet reports a manifold gaining its first point and losing its last one; only those
    // pairs need looking at after a step. A compound's child indices must not change while it
    // has manifolds (the world cleans a body's pairs before removing a child).
    void manifoldStarted(const btPersistentManifold& manifold);
    void manifoldEnded(const btPersistentManifold& manifold);
    // After a step: pairs that began (a point at zero or negative distance) or ended.
    void update();
    // Sends the events found by update(); components may change the world meanwhile.
    void deliver();
    void clear();
    // A pair id that no longer names an attachment: its pairs end without events.
    void retire(uint32_t pairId) { retired_.push_back(pairId); }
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
        bool trigger = false;
        bool touching = false;
        bool candidate = false;  // has points, not begun yet: checked after every step
        bool endQueued = false;
        int live = 0;  // manifolds with points (one per collider pair, more in odd cases)
        // Those manifolds while the pair has not begun: their points decide when it does.
        std::vector<const btPersistentManifold*> manifolds;
    };

    void beginEvent(Pair& pair, ColliderState& a, ColliderState& b, std::vector<Sample>& samples);
    void endEvent(Pair& pair, bool silent);
    void countTrigger(uint32_t body, uint32_t other, int delta, bool& toBody);
    bool isRetired(uint32_t id) const;

    // The pair of a manifold, from its first point's child indices (still there when its last
    // point has gone); 0 when it is not one of ours.
    static uint64_t keyOf(const btPersistentManifold& manifold);

    FlatMap<uint64_t, Pair> pairs_;
    std::vector<uint64_t> candidates_;
    std::vector<uint64_t> ended_;
    std::vector<uint32_t> retired_;
    std::vector<Sample> samples_;

    std::unordered_map<uint64_t, int> bodyTriggerCounts_;
    std::vector<ContactEvent> events_;
};

}  // namespace engine::detail
