#include "shredder/ground.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "shredder/breakable.h"

namespace ShredderGame {

namespace {

// Removes the breakable item the collider belongs to (its destroyAfter seconds from now unless
// `now`), or else the collider's own object (a loose shard), at the end of the frame.
void removeTouching(engine::Collider& collider, bool now) {
    if (!collider.object()) return;
    engine::SceneObject& other = *collider.object();
    auto breakable = other.getComponentInParent<Breakable>();
    if (!breakable) {
        engine::destroy(other.self());
        return;
    }
    engine::destroy(breakable->gameObjectRef(), now ? 0.0f : breakable->destroyAfter);
}

}  // namespace

void Ground::onCollisionEnter(const engine::Collision& collision) {
    if (collision.collider) removeTouching(*collision.collider, false);
}

void RemovalVolume::onTriggerEnter(engine::Collider& other) { removeTouching(other, true); }

}  // namespace ShredderGame
