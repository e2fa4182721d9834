/*
 * Gives a body its motion controls in two situations, told apart by state_. While state_ is null
 * the body is in no world, and velocities are kept in the component's own fields with velocitySet_
 * raised. Once onEnable has added it to a world, calls that read or drive motion first go through
 * ready(), which flushes pending changes, and then act on the Bullet body. Setters for settings
 * store the field and mark the body dirty, leaving the next flush to apply it. Kinematic bodies
 * ignore velocities and forces and are moved through their transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/explosion_force.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/world_impl.h"

namespace engine {
namespace {

// The body with every pending change applied; null while it is not in a world.
detail::BodyState* ready(detail::BodyState* state) {
    // Flushing first matters when a setter came just before: a force added after setMass must meet
    // the new mass.
    if (state) state->world->flush();
    return state;
}

void propertiesChanged(detail::BodyState* state) {
    if (!state) return;
    state->propertiesChanged = true;
    state->world->markDirty(*state);
}

// Multiplies a world vector by the body's inertia. Bullet stores only the inverse, along the
// body's own axes, so the vector is turned into that frame, divided per axis and turned back. An
// inverse of 0.5 turns 3 into 6; an axis with inverse 0 cannot turn and gives 0.
btVector3 worldInertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btVector3& inverse = body.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 local = v * basis;  // into the body frame
    for (int i = 0; i < 3; ++i) local[i] = inverse[i] != 0 ? local[i] / inverse[i] : 0;
    return basis * local;
}

}  // namespace

Rigidbody::Rigidbody() {
    wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false;
    hasEnabledFlag_ = false;
}

Rigidbody::~Rigidbody() {
    // The world nulls state_ when it is cleared, so a component that outlives it does not reach
    // back into it.
    if (state_) state_->world->removeBody(*this);
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* world = PhysicsWorld::of(engine())) world->impl().addBody(*this);
}

void Rigidbody::onDisable() {
    if (state_) state_->world->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    if (!state_) return;
    // Mass has a flag of its own, apart from the one the other settings share.
    state_->massChanged = true;
    state_->world->markDirty(*state_);
}

void Rigidbody::setIsKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    propertiesChanged(state_);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    propertiesChanged(state_);
}

void Rigidbody::setDrag(float drag) {
    drag_ = drag;
    propertiesChanged(state_);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = drag;
    propertiesChanged(state_);
}

Vector3 Rigidbody::velocity() const {
    if (auto* state = ready(state_)) return detail::toEngine(state->body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vector3& velocity) {
    if (auto* state = ready(state_)) {
        if (state->kinematic) return;
        state->body->setLinearVelocity(detail::toBullet(velocity));
        // Bullet does not move a sleeping body, so without waking it the new velocity would have
        // no effect.
        state->body->activate(true);
        return;
    }
    velocity_ = velocity;
    velocitySet_ = true;
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* state = ready(state_)) return detail::toEngine(state->body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& radiansPerSecond) {
    if (auto* state = ready(state_)) {
        if (state->kinematic) return;
        state->body->setAngularVelocity(detail::toBullet(radiansPerSecond));
        state->body->activate(true);
        return;
    }
    angularVelocity_ = radiansPerSecond;
    velocitySet_ = true;
}

Vector3 Rigidbody::pointVelocity(const Vector3& worldPoint) const {
    if (auto* state = ready(state_)) {
        const btRigidBody& body = *state->body;
        // Despite its name, getVelocityInLocalPoint takes an offset from the centre of mass along
        // world axes.
        return detail::toEngine(body.getVelocityInLocalPoint(detail::toBullet(worldPoint) - body.getCenterOfMassPosition()));
    }
    // Outside a world no centre of mass is known, so the transform's position serves as the pivot.
    return velocity_ + Vector3::cross(angularVelocity_, worldPoint - transform().position());
}

Vector3 Rigidbody::position() const { return transform().position(); }

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

Vector3 Rigidbody::worldCenterOfMass() const {
    if (auto* state = ready(state_)) return detail::toEngine(state->body->getCenterOfMassPosition());
    return transform().position();
}

void Rigidbody::addForce(const Vector3& force, ForceMode mode) {
    auto* state = ready(state_);
    if (!state) {
        // Outside a world only the modes that need no step length can be kept, as a change of
        // velocity: an impulse of 10 on mass 2 adds 5. Force and Acceleration are dropped. The
        // minimum mass keeps the division away from zero.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        else if (mode == ForceMode::Impulse) velocity_ += force / std::max(mass_, detail::kMinimumMass);
        else return;
        velocitySet_ = true;
        return;
    }
    if (state->kinematic) return;
    btRigidBody& body = *state->body;
    const btVector3 f = detail::toBullet(force);
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(f); break;
        // Bullet multiplies forces by the inverse mass, so dividing by it here cancels out: an
        // acceleration of 3 with inverse mass 0.5 is applied as a force of 6.
        case ForceMode::Acceleration: body.applyCentralForce(f / body.getInvMass()); break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + f); break;
    }
    body.activate(true);
}

void Rigidbody::addTorque(const Vector3& torque, ForceMode mode) {
    auto* state = ready(state_);
    if (!state) {
        // Unlike addForce, an impulse is dropped here as well, since turning it into a spin needs
        // the inertia that only the Bullet body has.
        if (mode == ForceMode::VelocityChange) {
            angularVelocity_ += torque;
            velocitySet_ = true;
        }
        return;
    }
    if (state->kinematic) return;
    btRigidBody& body = *state->body;
    const btVector3 t = detail::toBullet(torque);
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // Scaling by the inertia cancels the inverse inertia Bullet applies, leaving the requested
        // angular acceleration.
        case ForceMode::Acceleration: body.applyTorque(worldInertiaTimes(body, t)); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + t); break;
    }
    body.activate(true);
}

void Rigidbody::addForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    auto* state = ready(state_);
    if (!state) {
        // The position is lost here, so a push outside a world never adds spin.
        addForce(force, mode);
        return;
    }
    if (state->kinematic) return;
    btRigidBody& body = *state->body;
    const btVector3 f = detail::toBullet(force);
    const btVector3 arm = detail::toBullet(worldPosition) - body.getCenterOfMassPosition();
    // Recovers the mass from its inverse. The two modes below that ignore mass scale by it, so the
    // linear change equals the given vector while the offset still produces torque.
    const btScalar mass = body.getInvMass() > 0 ? 1 / body.getInvMass() : 0;
    switch (mode) {
        case ForceMode::Force: body.applyForce(f, arm); break;
        case ForceMode::Acceleration: body.applyForce(f * mass, arm); break;
        case ForceMode::Impulse: body.applyImpulse(f, arm); break;
        case ForceMode::VelocityChange: body.applyImpulse(f * mass, arm); break;
    }
    body.activate(true);
}

void Rigidbody::addExplosionForce(float strength, const Vector3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    auto* state = ready(state_);
    if (!state || state->kinematic) return;
    const Vector3 com = detail::toEngine(state->body->getCenterOfMassPosition());
    btVector3 nearest;
    // Without a nearest point the push acts at the centre of mass, where the arm is zero and no
    // spin results.
    const Vector3 point = state->world->nearestPoint(*state, detail::toBullet(centre), nearest) ? detail::toEngine(nearest) : com;
    if (auto push = explosionPush(strength, centre, radius, upwardsModifier, point, com))
        addForceAtPosition(push->force, push->point, mode);
}

void Rigidbody::movePosition(const Vector3& position) {
    transform().setPosition(position);
    // Tests isKinematic_ and not the state's copy, so a setIsKinematic call that no flush has
    // applied yet already counts. The version is read after the transform is set and so belongs to
    // the moved placement.
    if (state_ && isKinematic_) {
        state_->movePending = true;
        state_->movedVersion = transform().version();
    }
}

void Rigidbody::moveRotation(const Quaternion& rotation) {
    transform().setRotation(rotation);
    if (state_ && isKinematic_) {
        state_->movePending = true;
        state_->movedVersion = transform().version();
    }
}

bool Rigidbody::isSleeping() const {
    if (auto* state = ready(state_)) return !state->kinematic && !state->body->isActive();
    // A body outside a world counts as sleeping, a kinematic one never does.
    return true;
}

void Rigidbody::wakeUp() {
    if (auto* state = ready(state_))
        if (!state->kinematic) state->body->activate(true);
}

void Rigidbody::sleep() {
    auto* state = ready(state_);
    if (!state || state->kinematic) return;
    // Velocities are cleared so that waking the body later does not resume its old motion.
    state->body->setLinearVelocity(btVector3(0, 0, 0));
    state->body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced call is needed because Bullet's plain setter leaves a body alone when its
    // deactivation is disabled.
    state->body->forceActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
