// A body's compound shape, its centre of mass and inertia, and its dynamic/kinematic settings.

#include "engine/physics/world_impl.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Each update re-inserts the child in the compound's tree: skip those that change nothing (the
// centre-of-mass frame is computed from the children's places on the object).
void setChildTransform(btCompoundShape& compound, int index, const btTransform& placed) {
    if (!(compound.getChildTransform(index) == placed)) compound.updateChildTransform(index, placed, false);
}

}  // namespace

// A body with no real colliders holds one placeholder shape, recorded as a null child with id 0.
// It must go before the first real child is added, so that an index means the same child in the
// compound, children and childIds.
void WorldImpl::attachChild(ColliderState& state, BodyState& body) {
    if (body.realChildren == 0 && body.children.size() == 1 && body.children[0] == nullptr) {
        body.compound->removeChildShapeByIndex(0);
        body.children.clear();
        body.childIds.clear();
    }
    // Placed with the centre of mass known so far. Setting childrenChanged makes rebuildBody run
    // updateMassProperties, which computes the new centre and places all children again.
    body.compound->addChildShape(body.comInverse * state.local, state.shape.get());
    state.childIndex = int(body.children.size());
    state.attachment = Attachment::CompoundChild;
    body.children.push_back(&state);
    body.childIds.push_back(state.pairId);
    ++body.realChildren;
    body.childrenChanged = true;
    markDirty(body);
}

void WorldImpl::detachChild(ColliderState& state) {
    BodyState& body = *state.body;
    const int index = state.childIndex;
    // The body's manifolds end first, while child indices still name their pairs.
    if (body.inWorld)
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.body->getBroadphaseHandle(), dispatcher.get());
    // Bullet swaps the last child into the removed slot; mirror that.
    body.compound->removeChildShapeByIndex(index);
    const int last = int(body.children.size()) - 1;
    // With children A, B, C and A removed, C moves into slot 0 and its childIndex becomes 0.
    // Removing the last child needs no move.
    if (index != last) {
        body.children[size_t(index)] = body.children[size_t(last)];
        body.childIds[size_t(index)] = body.childIds[size_t(last)];
        body.children[size_t(index)]->childIndex = index;
    }
    body.children.pop_back();
    body.childIds.pop_back();
    --body.realChildren;
    if (body.realChildren == 0) {
        // The placeholder returns with a null child and id 0, so the three lists stay equally
        // long; realChildren stays 0 and tells the body has no shape of its own.
        body.compound->addChildShape(btTransform::getIdentity(), body.placeholder.get());
        body.children.push_back(nullptr);
        body.childIds.push_back(0);
    }
    body.childrenChanged = true;
    markDirty(body);
}

float WorldImpl::dampingFor(float drag) const {
    // Bullet scales velocity by (1 - damping)^dt per step; match 1 / (1 + dt * drag).
    if (drag <= 0) return 0;
    const double perStep = 1.0 / (1.0 + double(fixedDt) * drag);
    // With a step of 0.02 and drag 1, perStep is 1 / 1.02 = 0.9804. Raised to the power 50 it is
    // about 0.37, so damping is about 0.63, and Bullet's 0.37^0.02 gives 0.9804 per step again. A
    // drag of zero or less returned earlier as no damping.
    return float(std::clamp(1.0 - std::pow(perStep, 1.0 / double(fixedDt)), 0.0, 1.0));
}

void WorldImpl::applyBodyProperties(BodyState& body) {
    Rigidbody& component = *body.component;
    btRigidBody& rb = *body.body;
    const bool kinematic = component.isKinematic_;
    const bool kindChanged = kinematic != body.kinematic;
    // Out of the world before its flags and mass change, because Bullet sorts a body by kind when
    // it is added. It goes back in further down, once the new kind is complete.
    if (kindChanged && body.inWorld) world->removeRigidBody(&rb);

    int flags = rb.getCollisionFlags();
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        rb.setCollisionFlags(flags);
        // Mass 0 marked it static; Bullet only simulates bodies added while they have a mass.
        // The real inertia follows in rebuildBody.
        if (rb.getInvMass() == 0) rb.setMassProps(std::max(component.mass_, kMinimumMass), btVector3(1, 1, 1));
        // Forced, because Bullet's plain setActivationState ignores requests while a body is in
        // DISABLE_DEACTIVATION, the state the kinematic branch leaves behind.
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    if (kindChanged) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet derives a kinematic body's velocity from the distance between its interpolation
        // transform and its current one. Making them equal keeps a switch of kind from producing a
        // false velocity.
        rb.setInterpolationWorldTransform(rb.getWorldTransform());
    }
    if (component.useGravity_ && !kinematic) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(world->getGravity());
    } else {
        // Adding a body to the world gives it the world's gravity unless this flag is set, so
        // clearing the gravity vector alone would not survive a later re-add.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.setDamping(dampingFor(component.drag_), dampingFor(component.angularDrag_));
    body.kinematic = kinematic;
    body.propertiesChanged = false;
    body.massChanged = true;
    markDirty(body);

    if (kindChanged) {
        if (body.inWorld) addToWorld(rb);
        // The pair filter and the triangle-mesh rule depend on the body's kind.
        for (ColliderState* part : body.attached) {
            // Removing and adding the separately attached parts puts their pairs through
            // PairFilter again, which now sees the new value of body.kinematic.
            world->removeRigidBody(part->object.get());
            addToWorld(*part->object);
        }
        for (ColliderState* child : body.children)
            if (child) markPending(*child);
        for (ColliderState* part : body.attached) markPending(*part);
    }
}

bool WorldImpl::wantsPlainShape(const BodyState& body) const {
    return options.plainSingleShapes && body.realChildren == 1;
}

void WorldImpl::updateMassProperties(BodyState& body) {
    btCompoundShape& compound = *body.compound;
    btRigidBody& rb = *body.body;
    const int count = compound.getNumChildShapes();
    btTransform com = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(body.component->mass_, kMinimumMass);

    if (wantsPlainShape(body)) {
        // The body's frame is the collider's own: its shape needs no offset.
        const ColliderState& only = *body.children[0];
        com = only.local;
        if (!body.kinematic) only.shape->calculateLocalInertia(mass, inertia);
    } else if (!body.kinematic && body.realChildren > 0) {
        // Uniform density: each child's share of the mass follows its volume.
        float totalVolume = 0;
        for (ColliderState* child : body.children) totalVolume += child->volume;
        btAlignedObjectArray<btScalar> masses;
        masses.resize(count);
        for (int i = 0; i < count; ++i) {
            const float share = totalVolume > 0 ? body.children[size_t(i)]->volume / totalVolume : 1.0f / float(count);
            masses[i] = mass * share;
            setChildTransform(compound, i, body.children[size_t(i)]->local);
        }
        compound.calculatePrincipalAxisTransform(&masses[0], com, inertia);
    } else if (!body.kinematic) {
        compound.calculateLocalInertia(mass, inertia);
    }
    const btTransform comInverse = com.inverse();
    for (int i = 0; i < count; ++i) {
        ColliderState* child = body.children[size_t(i)];
        compound.updateChildTransform(i, child ? comInverse * child->local : btTransform::getIdentity(), false);
    }
    compound.recalculateLocalAabb();

    const btVector3 oldCentre = rb.getCenterOfMassPosition();
    const bool comMoved = !(com == body.com);
    body.com = com;
    body.comInverse = comInverse;
    if (body.kinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        if (comMoved) teleport(rb, objectWorld(body) * com);
    } else {
        // The object stays put; the body's origin moves to the new centre with the velocity
        // the old motion gives that point.
        const btTransform placed = objectWorld(body) * com;
        const btVector3 velocity = rb.getLinearVelocity() + rb.getAngularVelocity().cross(placed.getOrigin() - oldCentre);
        teleport(rb, placed);
        rb.setLinearVelocity(velocity);
        rb.setMassProps(mass, inertia);
    }
    rb.updateInertiaTensor();
}

void WorldImpl::rebuildBody(BodyState& body) {
    body.queued = false;
    if (!body.component) return;
    if (body.propertiesChanged) applyBodyProperties(body);
    body.queued = false;
    bool structural = body.childrenChanged;  // its pairs need cleaning
    if (body.massChanged || body.childrenChanged) updateMassProperties(body);
    const bool plain = wantsPlainShape(body);
    btCollisionShape* shape = plain ? body.children[0]->shape.get() : body.compound.get();
    if (body.body->getCollisionShape() != shape) {
        // Bullet's cached algorithms belong to the old shape: the pairs go before it changes.
        if (body.inWorld)
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.body->getBroadphaseHandle(), dispatcher.get());
        body.body->setCollisionShape(shape);
        body.plain = plain;
        structural = false;
        const bool boxed = plain && options.simpleDebrisPairs && body.piece && body.children[0]->box;
        body.body->setUserIndex2(boxed ? kBoxedPiece : 0);
        body.box = boxed ? body.children[0]->box.get() : nullptr;
        body.boxFrame = boxed ? body.children[0]->boxFrame : btTransform::getIdentity();
    }
    const bool hasShapes = body.realChildren > 0;
    if (!body.inWorld || hasShapes != body.hadShapes) {
        // Added with its bounds. The pair filter ignores bodies without shapes: re-adding one
        // that gained shapes finds its overlaps again.
        if (body.inWorld) world->removeRigidBody(body.body.get());
        addToWorld(*body.body);
        body.inWorld = true;
        body.hadShapes = hasShapes;
    } else {
        if (structural)
            broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body.body->getBroadphaseHandle(), dispatcher.get());
        world->updateSingleAabb(body.body.get());
    }
    if (!body.kinematic) body.body->activate(true);
    body.childrenChanged = false;
    body.massChanged = false;
}

// Measures the point against each convex child and keeps the closest. A point inside a shape has a
// distance of zero or less and is its own nearest point. Other shapes are skipped, and with no
// usable child the result is false and nearest is left untouched.
bool WorldImpl::nearestPoint(const BodyState& body, const btVector3& point, btVector3& nearest) const {
    const btCompoundShape& compound = *body.compound;
    const btTransform& bodyWorld = body.body->getWorldTransform();
    btScalar best = SIMD_INFINITY;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!body.children[size_t(i)]) continue;
        const btCollisionShape* shape = compound.getChildShape(i);
        if (!shape->isConvex()) continue;
        btGjkEpaSolver2::sResults results;
        const btTransform childWorld = bodyWorld * compound.getChildTransform(i);
        const btScalar distance =
            btGjkEpaSolver2::SignedDistance(point, 0, static_cast<const btConvexShape*>(shape), childWorld, results);
        if (distance >= best || distance == SIMD_INFINITY) continue;
        best = distance;
        nearest = distance <= 0 ? point : results.witnesses[0];
    }
    return best != SIMD_INFINITY;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    auto* object0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* object1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    const CollisionRecord* r0 = WorldImpl::recordOf(object0);
    const CollisionRecord* r1 = WorldImpl::recordOf(object1);
    // Objects without a record fall back to Bullet's own test, in which each side's mask must
    // accept the other's group.
    if (!r0 || !r1) {
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
    }
    const BodyState* b0 = r0->body;
    const BodyState* b1 = r1->body;
    if (!b0 && !b1) return false;            // static with static, triggers too
    if (b0 && b0 == b1) return false;        // parts of one body
    // A record without a collider stands for a body, so b0 can be read here without a check.
    if (!r0->collider && b0->realChildren == 0) return false;  // a body without shapes
    if (!r1->collider && b1->realChildren == 0) return false;
    const bool trigger = (r0->collider && r0->collider->trigger) || (r1->collider && r1->collider->trigger);
    const bool dynamic0 = b0 && !b0->kinematic;
    const bool dynamic1 = b1 && !b1->kinematic;
    // Kinematic and static colliders only meet through triggers.
    return dynamic0 || dynamic1 || trigger;
}

}  // namespace engine::detail
