#pragma once
// The physics world of one engine: an engine system that steps Bullet once per fixed step and
// delivers contact and trigger events, and a service for queries.
//
//   engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine);  // engine::Runtime installs it
//   engine::RaycastHit hit;
//   if (physics->raycast(origin, Vector3::down(), hit, 2.0f, Layers::mask({"Platform"}))) ...
//
// Each fixed step: pending collider and body changes are applied, moved transforms are pushed
// to Bullet (a kinematic body after movePosition/moveRotation sweeps, anything else is placed),
// one Bullet step of dt runs, dynamic bodies write their placement back to their transforms, and
// the step's contact begins/ends and trigger enters/exits go to the components involved.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/physics/raycast_hit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
namespace detail {
class WorldImpl;
}

// How much work collisions take. None of the options changes the rules (which pairs collide,
// which events arrive); each only makes the work cheaper, and each can be turned off to measure
// its share.
struct CollisionOptions {
    // A trigger pair whose objects have no component that overrides a physics callback (none
    // could hear its events) gets no narrowphase. Checked every step, so a component added later
    // starts the pair's events at the next step.
    bool skipUnheardTriggers = true;
    // Convex hulls keep at most this many corners (0: all of them), chosen to keep most of the
    // volume and then grown about their centre to the full hull's volume.
    int maxHullPoints = 24;
    // A body with exactly one collider uses that collider's shape directly, not a compound.
    bool plainSingleShapes = true;
    // Pieces that came loose (bodies added under a moving body) with one convex hull each meet
    // other such pieces as boxes of their hulls' volume along their hulls' main axes; against
    // everything else they keep their hulls. Needs plainSingleShapes.
    bool simpleDebrisPairs = true;
    // A pair whose shapes' bounds no longer overlap (the broadphase keeps pairs until its padded
    // bounds part) gets no narrowphase, and its cached narrowphase state is freed once it holds
    // no contact points.
    bool skipApartPairs = true;

    // Every option off: the set-up as it was before any of them, for benchmarks.
    static CollisionOptions unoptimized() { return {false, 0, false, false, false}; }
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kDefaultGravity = -9.81f;

    // Adds a world to the engine as a system and as its PhysicsWorld service.
    static std::shared_ptr<PhysicsWorld> install(Engine& engine, const CollisionOptions& options = {});
    // The engine's world, or null when none is installed.
    static PhysicsWorld* of(const Engine& engine);

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const;
    void setGravity(const Vector3& gravity);

    // Nearest hit along the ray (direction need not be normalised) on the given layers.
    bool raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = kInfiniteDistance, uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Collide);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

    const CollisionOptions& collisionOptions() const;
    // Only before any collider or body has joined the world.
    void setCollisionOptions(const CollisionOptions& options);

    // Applies pending changes and moved transforms now (queries and steps do this themselves).
    void syncTransforms();
    // Fixed steps simulated so far.
    uint64_t stepCount() const;
    // Processor time the calling thread spent in those steps, in seconds (benchmarks).
    double stepSeconds() const { return stepSeconds_; }

    void fixedStep(float dt) override;
    void shutdown() override;

    detail::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<detail::WorldImpl> impl_;
    double stepSeconds_ = 0;
};

}  // namespace engine
