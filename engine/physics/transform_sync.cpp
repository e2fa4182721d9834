// Placement between transforms and Bullet: moved transforms go to Bullet before a step or a
// query, dynamic bodies come back after a step.

#include "engine/core/transform.h"
#include "engine/physics/world_impl.h"

#include <cmath>

namespace engine::detail {
namespace {

// The position limit is a squared length, so it stands for 0.00001 units. A quaternion and its
// negative are the same rotation, hence the sign flip before comparing components.
bool samePlacement(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation();
    btQuaternion qb = b.getRotation();
    if (qa.dot(qb) < 0) qb = -qb;
    return std::fabs(qa.x() - qb.x()) < 1e-5f && std::fabs(qa.y() - qb.y()) < 1e-5f &&
           std::fabs(qa.z() - qb.z()) < 1e-5f && std::fabs(qa.w() - qb.w()) < 1e-5f;
}

}  // namespace

btTransform WorldImpl::objectWorld(const BodyState& body) const {
    return toBullet(body.transform->position(), body.transform->rotation());
}

// Gives a world placement for a static collider, but one relative to the body's object for a
// collider on a body. placeOwnObject relies on that difference.
btTransform WorldImpl::shapeFrame(const ColliderState& state) const {
    const Transform& t = *state.transform;
    if (!state.body) {
        const Vector3& centre = state.geometry.center;
        return toBullet(centre == Vector3{} ? t.position() : t.transformPoint(centre), t.rotation());
    }
    // Composed from the local placements up to the body's object, so a collider's place on its
    // body stays exact however the body moves.
    const Transform* bodyTransform = state.body->transform;
    Vector3 point = state.geometry.center;
    Quaternion rotation = Quaternion::identity();
    // Stops before the body's own transform, whose scale alone is applied at the end. A collider
    // centre of (0, 1, 0) on a child at (1, 0, 0) with scale 2 and no rotation becomes (1, 2, 0);
    // a body scale of 3 then makes it (3, 6, 0).
    for (const Transform* link = &t; link && link != bodyTransform; link = link->parent()) {
        point = link->localPosition() + link->localRotation() * Vector3::scale(link->localScale(), point);
        rotation = link->localRotation() * rotation;
    }
    return toBullet(Vector3::scale(bodyTransform->lossyScale(), point), rotation.normalized());
}

// For sweeps the old interpolation transform is left in place, so that Bullet sees the move as
// motion. An object without a broadphase handle has no bounds to update.
void WorldImpl::placeOwnObject(ColliderState& state, bool sweep, bool updateBounds) {
    btRigidBody& object = *state.object;
    const btTransform placed = state.body ? objectWorld(*state.body) * state.local : state.local;
    object.setWorldTransform(placed);
    // Without a fresh interpolation transform Bullet derives a velocity from the move.
    if (!sweep) object.setInterpolationWorldTransform(placed);
    if (updateBounds && object.getBroadphaseHandle()) world->updateSingleAabb(&object);
}

// Compares each transform's version with the last one synced, so unmoved objects cost little.
// Bodies come before their parts because the parts need to know whether the body sweeps.
void WorldImpl::syncTransforms(bool updateBounds) {
    auto refreshPart = [this, updateBounds](ColliderState& state, bool sweep) {
        const uint32_t version = state.transform->version();
        if (version == state.syncedVersion) return false;
        state.syncedVersion = version;
        // Scale is built into the shape, so a change queues the collider for rebuilding instead of
        // moving it here.
        if (!(state.transform->lossyScale() == state.scale)) {
            state.shapeDirty = true;
            markPending(state);
            return false;
        }
        const btTransform local = shapeFrame(state);
        // A collider on a body can get a new version merely because the body moved; its place on
        // the body is then the same and nothing more is needed.
        if (samePlacement(local, state.local)) return false;
        state.local = local;
        if (state.attachment == Attachment::OwnObject) placeOwnObject(state, sweep, updateBounds);
        else if (state.body) {
            // Children and centre of mass move.
            state.body->massChanged = true;
            markDirty(*state.body);
        }
        return true;
    };

    for (auto& owned : bodies) {
        BodyState& body = *owned;
        const uint32_t version = body.transform->version();
        bool sweep = false;
        if (version != body.syncedVersion) {
            btRigidBody& rb = *body.body;
            // Bullet places a body by its centre of mass, so the object's placement is combined
            // with the offset `com`; writeBack undoes it with comInverse.
            const btTransform placed = objectWorld(body) * body.com;
            // The version must still be the one recorded for the move. If that was 8 and the
            // transform has since been changed again to 9, the body is teleported instead of
            // swept.
            sweep = body.kinematic && body.movePending && version == body.movedVersion;
            if (sweep) {
                rb.setWorldTransform(placed);
            } else {
                teleport(rb, placed);
                // A sleeping body would otherwise stay asleep at its new place, even in mid-air.
                if (!body.kinematic) rb.activate(true);
            }
            if (updateBounds && body.inWorld) world->updateSingleAabb(&rb);
            body.syncedVersion = version;
            // These must follow the body here, since refreshPart skips parts whose place on the
            // body hasn't changed.
            for (ColliderState* part : body.attached) placeOwnObject(*part, sweep, updateBounds);
        }
        for (ColliderState* child : body.children)
            if (child) refreshPart(*child, sweep);
        for (ColliderState* part : body.attached) refreshPart(*part, sweep);
    }
    for (ColliderState* state : statics) refreshPart(*state, false);
}

// Has to run before the Bullet step: writeBack needs to know which bodies were active beforehand,
// and stepVelocityAt reads the velocities saved here.
void WorldImpl::recordStepVelocities() {
    for (auto& owned : bodies) {
        BodyState& body = *owned;
        const btRigidBody& rb = *body.body;
        body.stepLinear = rb.getLinearVelocity();
        body.stepAngular = rb.getAngularVelocity();
        body.stepCom = rb.getCenterOfMassPosition();
        body.activeBeforeStep = rb.isActive();
    }
}

void WorldImpl::writeBack() {
    for (auto& owned : bodies) {
        BodyState& body = *owned;
        // Skips bodies asleep both before and after the step. One that fell asleep during it still
        // gets its final placement written.
        if (body.kinematic || (!body.activeBeforeStep && !body.body->isActive())) continue;
        const btTransform placed = body.body->getWorldTransform() * body.comInverse;
        body.transform->setPositionAndRotation(toEngine(placed.getOrigin()), toEngine(placed.getRotation()));
        // Comes after the transform is set, because placeOwnObject reads the body's placement from
        // there.
        for (ColliderState* part : body.attached) placeOwnObject(*part, false, false);
        // Moving the body moved its colliders' transforms, not their places on the body.
        body.syncedVersion = body.transform->version();
        // Without these updates the next syncTransforms would take the step's own movement for
        // outside changes and check each part again.
        for (ColliderState* child : body.children)
            if (child) child->syncedVersion = child->transform->version();
        for (ColliderState* part : body.attached) part->syncedVersion = part->transform->version();
    }
}

}  // namespace engine::detail
