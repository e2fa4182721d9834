/*
 * Clears away what lands on the floor, choosing between immediate and delayed destruction by
 * whether the touched object belongs to a breakable item.
 */
#include "shredder/ground.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "shredder/breakable.h"

namespace ShredderGame {

void Ground::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->object()) return;
    engine::SceneObject& other = *collision.collider->object();
    // The search goes upward, so touching with an attached child counts for the whole item, while
    // a freed shard has left that hierarchy and goes alone.
    auto breakable = other.getComponentInParent<Breakable>();
    if (!breakable) {
        engine::destroy(other.self());
        return;
    }
    engine::destroy(breakable->gameObjectRef(), breakable->destroyAfter);
}

}  // namespace ShredderGame
