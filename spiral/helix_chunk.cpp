/*
 * Throws a debris piece once and shrinks it by the frame time until its scale reaches zero.
 */
#include "spiral/helix_chunk.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace Gyrelle {

engine::Ref<engine::Rigidbody> HelixChunk::rigidbody() {
    if (!body_) body_ = getComponent<engine::Rigidbody>();
    return body_;
}

// Recorded before start applies the throw, so ResetChunk returns to the unthrown place.
void HelixChunk::awake() {
    iniPos_ = transform().position();
    iniRot_ = transform().rotation();
}

void HelixChunk::start() {
    auto body = rigidbody();
    if (!body) return;
    engine::Transform* from = source ? source.get() : transform().parent();
    const engine::Vector3 origin = from ? from->position() : transform().position();
    engine::Random& random = engine().random();
    // A random centre within one unit of the source sends pieces of the same source in different
    // directions.
    const engine::Vector3 centre = origin + random.insideUnitSphere();
    body->addExplosionForce(forceStrength, centre, kExplosionRadius, 0, engine::ForceMode::Force);
    body->addTorque(random.insideUnitSphere() * forceStrength, engine::ForceMode::Force);
}

void HelixChunk::update() {
    // The scale starts at 1 and loses 1 per second, so a quarter of a second leaves 0.75.
    scale_ -= engine().time().deltaTime();
    transform().setLocalScale({scale_, scale_, scale_});
    if (scale_ > 0) return;
    if (disableOnly) gameObject().setActive(false);
    else engine::destroy(gameObjectRef());
}

void HelixChunk::ResetChunk() {
    transform().setPositionAndRotation(iniPos_, iniRot_);
    gameObject().setActive(true);
    scale_ = 1;
}

}  // namespace Gyrelle
