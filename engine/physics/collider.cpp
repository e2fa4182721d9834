/*
 * Links a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * changes in between only mark its state pending. A null state_ means there is nothing to update,
 * so setters also work on a collider that is in no world. The two queries flush pending changes
 * before they read, so they answer for the current shape and body.
 */
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {

Collider::Collider() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

Collider::~Collider() {
    if (state_) state_->world->removeCollider(*this);
}

void Collider::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl().addCollider(*this);
}

void Collider::onDisable() {
    if (state_) state_->world->removeCollider(*this);
}

void Collider::onTransformParentChanged() {
    if (state_) state_->world->markPending(*state_);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (state_) state_->world->markPending(*state_);
}

void Collider::geometryChanged() {
    if (!state_) return;
    state_->shapeDirty = true;
    state_->world->markPending(*state_);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    if (!state_) return {};
    state_->world->flush();
    // Tested again, since the flush runs world code that can change state_.
    return state_ ? detail::WorldImpl::bodyOf(*state_) : Ref<Rigidbody>();
}

Bounds Collider::bounds() const {
    if (!state_) return {};
    state_->world->flush();
    if (!state_) return {};
    const detail::ColliderState& state = *state_;
    btVector3 low(0, 0, 0), high(0, 0, 0);
    if (state.attachment == detail::Attachment::OwnObject) {
        state.shape->getAabb(state.object->getWorldTransform(), low, high);
    } else if (state.attachment == detail::Attachment::CompoundChild) {
        const detail::BodyState& body = *state.body;
        // Child transforms are relative to the body's centre-of-mass frame, so the body's
        // transform comes first in the product.
        const btTransform placed = body.body->getWorldTransform() * body.compound->getChildTransform(state.childIndex);
        state.shape->getAabb(placed, low, high);
    } else {
        return {};
    }
    return Bounds::fromMinMax(detail::toEngine(low), detail::toEngine(high));
}

}  // namespace engine
