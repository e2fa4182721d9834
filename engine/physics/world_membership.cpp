// Which collider belongs to which body, and applying changes before steps and queries.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/shape_factory.h"
#include "engine/physics/world_impl.h"

#include <algorithm>

namespace engine::detail {
namespace {

template <class T>
void eraseValue(std::vector<T*>& list, T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// Removes element `index` from an owning list by swapping the last one into its place.
template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& list, size_t index) {
    // Removing index 1 from A, B, C moves C into slot 1, which frees B, and sets C's worldIndex to
    // 1. The last element needs no move, so only the pop runs.
    if (index + 1 != list.size()) {
        list[index] = std::move(list.back());
        list[index]->worldIndex = index;
    }
    list.pop_back();
}

// A Rigidbody counts only once addBody has given it a state and while it is not destroyed;
// otherwise its colliders go to a body further up, or become static.
BodyState* registeredBodyOn(const SceneObject& object) {
    for (const auto& component : object.components())
        if (auto* body = dynamic_cast<Rigidbody*>(component.get()))
            if (!body->isDestroyed())
                if (BodyState* state = WorldImpl::stateOf(*body)) return state;
    return nullptr;
}

// Marks the colliders of `object`'s subtree pending, down to (not into) the next body.
void markSubtree(WorldImpl& world, const SceneObject& object, bool isRoot) {
    // The root is exempt because addBody registers its body before calling this. A nested
    // registered body ends the walk, since the colliders below it have a nearer owner.
    if (!isRoot && registeredBodyOn(object)) return;
    for (const auto& component : object.components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()))
            if (ColliderState* state = WorldImpl::stateOf(*collider)) world.markPending(*state);
    for (const auto& child : object.children())
        if (child->activeInHierarchy()) markSubtree(world, *child, false);
}

}  // namespace

// Walks from the collider's own object towards the root, so the nearest registered body wins. Null
// makes the collider static.
BodyState* WorldImpl::findOwner(const ColliderState& state) const {
    for (const SceneObject* o = state.component->object(); o; o = o->parent())
        if (BodyState* body = registeredBodyOn(*o)) return body;
    return nullptr;
}

// Only records and queues the collider; its shape and Bullet attachment are made by resolve during
// a flush.
void WorldImpl::addCollider(Collider& collider) {
    if (stateOf(collider)) return;
    auto state = std::make_unique<ColliderState>();
    state->world = this;
    state->component = &collider;
    state->transform = &collider.transform();
    state->worldIndex = colliders.size();
    collider.state_ = state.get();
    ColliderState& ref = *state;
    colliders.push_back(std::move(state));
    markPending(ref);
}

void WorldImpl::removeCollider(Collider& collider) {
    ColliderState* state = stateOf(collider);
    if (!state) return;
    // The order matters: Bullet lets go of the collider, the queue drops its raw pointer, and the
    // shape moves to the retired list before swapRemove destroys the state with whatever it still
    // owns.
    detach(*state);
    if (state->pending) eraseValue(pending, state);
    retireShape(*state);
    collider.state_ = nullptr;
    swapRemove(colliders, state->worldIndex);
}

void WorldImpl::markPending(ColliderState& state) {
    if (state.pending) return;
    state.pending = true;
    pending.push_back(&state);
}

void WorldImpl::markDirty(BodyState& body) {
    if (body.queued) return;
    body.queued = true;
    dirtyBodies.push_back(&body);
}

void WorldImpl::retireShape(ColliderState& state) {
    // A compound's collision algorithms may still hold the shape until its pairs are cleaned.
    if (state.shape) retiredShapes.push_back(std::move(state.shape));
    if (state.box) retiredShapes.push_back(std::move(state.box));
    if (state.triangles) retiredTriangles.push_back(std::move(state.triangles));
    // Makes the next resolve build a new shape even if geometry and scale are unchanged.
    state.shapeDirty = true;
}

void WorldImpl::resolve(ColliderState& state) {
    state.pending = false;
    Collider& collider = *state.component;
    BodyState* owner = findOwner(state);
    const ColliderGeometry geometry = collider.geometry();
    const Vector3 scale = state.transform->lossyScale();
    const bool trigger = collider.isTrigger();
    // A triangle mesh may stay concave only when static or under a kinematic body. Under a moving
    // body it becomes a hull, so a new owner can outdate the shape even with the same geometry and
    // scale.
    const bool concaveAllowed = !owner || owner->kinematic;
    const bool isMesh = geometry.kind == ColliderGeometry::Kind::TriangleMesh;
    const bool shapeCurrent = state.shape && !state.shapeDirty && geometry == state.geometry && scale == state.scale &&
                              (!isMesh || concaveAllowed == state.concaveAllowed);
    // Nothing needs rebuilding, so the attachment and its pair id survive. Setting the synced
    // version one behind the transform's makes the collider look moved, and a transform sync will
    // then place it again.
    if (shapeCurrent && state.attachment != Attachment::None && owner == state.body && trigger == state.trigger) {
        // Same place in the world; only its placement may have changed.
        state.syncedVersion = state.transform->version() - 1;
        return;
    }
    // Comes before the old shape is retired, while the attachment still says how Bullet refers to
    // it. If only the owner or trigger flag changed, the shape is kept and attached again below.
    detach(state);
    if (!shapeCurrent) {
        retireShape(state);
        std::string error;
        std::shared_ptr<const MeshData> mesh = geometry.mesh;
        const bool needsMesh = geometry.kind == ColliderGeometry::Kind::ConvexMesh || isMesh;
        if (needsMesh && !mesh) {
            if (geometry.meshPath.empty()) error = "no mesh set";
            else mesh = loadMesh(geometry.meshPath, error);
        }
        std::shared_ptr<const HullPoints> hull;
        // Hull points serve a convex mesh and a triangle mesh that must become a hull; a concave
        // one uses its triangles.
        if (mesh && !(isMesh && concaveAllowed)) hull = hullFor(geometry, *mesh, scale);
        BuiltShape built;
        if (!needsMesh || mesh)
            built = buildShape(geometry, mesh.get(), scale, concaveAllowed, options.maxHullPoints, hull.get(), error);
        // The collider stays out of Bullet with shapeDirty still set, so marking it pending again
        // repeats the build.
        if (!built.shape) {
            log::error(format("{0}: {1}: {2}", collider.gameObject().path(), collider.typeName(), error));
            state.geometry = geometry;
            return;
        }
        if (isMesh && !concaveAllowed)
            log::warning(collider.gameObject().path() +
                         ": a non-convex MeshCollider under a moving Rigidbody collides as its convex hull");
        state.shape = std::move(built.shape);
        state.box = std::move(built.box);
        state.boxFrame = built.boxFrame;
        state.triangles = std::move(built.triangles);
        state.geometry = geometry;
        state.scale = scale;
        state.concaveAllowed = concaveAllowed;
        state.concave = built.concave;
        state.volume = built.volume;
        state.shapeDirty = false;
    }
    state.trigger = trigger;
    // For example, a plain box under a body becomes a compound child, while the same box as a
    // trigger, or a concave mesh under a kinematic body, gets its own object that follows the
    // body.
    const bool ownObject = !owner || trigger || state.concave;
    attach(state, owner, ownObject ? Attachment::OwnObject : Attachment::CompoundChild);
}

void WorldImpl::detach(ColliderState& state) {
    switch (state.attachment) {
        case Attachment::None: break;
        case Attachment::CompoundChild: detachChild(state); break;
        case Attachment::OwnObject:
            // The world must drop the object before it is freed, and state.body must still be set
            // here to pick the list that holds this collider.
            world->removeRigidBody(state.object.get());
            state.object.reset();
            if (state.body) eraseValue(state.body->attached, &state);
            else eraseValue(statics, &state);
            break;
    }
    state.attachment = Attachment::None;
    state.body = nullptr;
    state.childIndex = -1;
    // Ids start at 1, so 0 means unattached; clearing it keeps a second detach from retiring the
    // same id again.
    if (state.pairId) contacts.retire(state.pairId);
    state.pairId = 0;
}

void WorldImpl::attach(ColliderState& state, BodyState* owner, Attachment attachment) {
    state.body = owner;
    state.pairId = nextPairId++;
    state.record.body = owner;
    state.record.collider = &state;
    // state.body is set first because the frame is relative to the body's object, or to the world
    // without an owner.
    state.local = shapeFrame(state);
    state.syncedVersion = state.transform->version();
    if (attachment == Attachment::CompoundChild) {
        attachChild(state, *owner);
        return;
    }
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, state.shape.get());
    info.m_friction = kObjectFriction;
    state.object = std::make_unique<btRigidBody>(info);
    btRigidBody& object = *state.object;
    int flags = object.getCollisionFlags();
    if (owner) {
        // Follows its body: a kinematic object, so a swept body sweeps it too.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object.setActivationState(DISABLE_DEACTIVATION);
        owner->attached.push_back(&state);
    } else {
        statics.push_back(&state);
    }
    if (state.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    setRecord(object, state.record);
    state.attachment = Attachment::OwnObject;
    // Placed before it is added, so its broadphase entry starts at the right position.
    placeOwnObject(state, false);
    addToWorld(object);
}

void WorldImpl::addToWorld(btRigidBody& object) {
    // Explicit groups replace Bullet's defaults, which keep static and kinematic objects from
    // pairing with each other. PairFilter has to be offered those pairs, because one side may be a
    // trigger.
    world->addRigidBody(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::addBody(Rigidbody& rigidbody) {
    if (stateOf(rigidbody)) return;
    auto owned = std::make_unique<BodyState>();
    BodyState& body = *owned;
    body.world = this;
    body.component = &rigidbody;
    body.transform = &rigidbody.transform();
    body.worldIndex = bodies.size();
    body.id = nextBodyId++;
    body.record.body = &body;
    body.compound = std::make_unique<btCompoundShape>(true);
    body.placeholder = std::make_unique<btSphereShape>(0.05f);
    body.compound->addChildShape(btTransform::getIdentity(), body.placeholder.get());
    // Slot 0 of both lists stands for the placeholder, so their indices equal the compound's child
    // indices.
    body.children.push_back(nullptr);
    body.childIds.push_back(0);

    btVector3 inertia(0, 0, 0);
    body.compound->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, body.compound.get(), inertia);
    info.m_friction = kObjectFriction;
    body.body = std::make_unique<btRigidBody>(info);
    setRecord(*body.body, body.record);
    body.body->setSleepingThresholds(kLinearSleepThreshold, kAngularSleepThreshold);
    body.body->setCenterOfMassTransform(objectWorld(body));
    body.syncedVersion = body.transform->version();
    body.kinematic = rigidbody.isKinematic_;

    // A body made under a moving body (a piece coming loose) keeps the motion it had there.
    BodyState* parent = nullptr;
    if (SceneObject* above = rigidbody.gameObject().parent()) {
        for (SceneObject* o = above; o && !parent; o = o->parent()) parent = registeredBodyOn(*o);
    }
    body.piece = parent && !parent->kinematic;
    rigidbody.state_ = &body;
    bodies.push_back(std::move(owned));
    applyBodyProperties(body);
    if (!body.kinematic) {
        // A velocity set beforehand wins. Otherwise the piece takes the parent's velocity at its
        // own position, linear plus angular cross offset: linear (1,0,0), angular (0,0,2) and
        // offset (1,0,0) give (1,2,0).
        if (rigidbody.velocitySet_) {
            body.body->setLinearVelocity(toBullet(rigidbody.velocity_));
            body.body->setAngularVelocity(toBullet(rigidbody.angularVelocity_));
        } else if (parent && !parent->kinematic) {
            const btVector3 at = toBullet(rigidbody.transform().position());
            body.body->setLinearVelocity(parent->body->getVelocityInLocalPoint(at - parent->body->getCenterOfMassPosition()));
            body.body->setAngularVelocity(parent->body->getAngularVelocity());
        }
    }
    rigidbody.velocitySet_ = false;
    // Bullet gets the body at the next flush, once its colliders are children: adding it only
    // then keeps Bullet's insertion order (and so its solver order) that of a world built by hand.
    body.massChanged = true;
    markDirty(body);
    // These colliders may be static or belong to a body above; resolving them again finds this
    // body as their nearest owner.
    markSubtree(*this, rigidbody.gameObject(), true);
}

void WorldImpl::removeBody(Rigidbody& rigidbody) {
    BodyState* body = stateOf(rigidbody);
    if (!body) return;
    // The compound goes away with the body, so children are only reset, not taken out one by one.
    // They keep their shapes, and a flush attaches them to the next body above or makes them
    // static.
    for (ColliderState* child : body->children) {
        if (!child) continue;
        child->attachment = Attachment::None;
        child->body = nullptr;
        child->childIndex = -1;
        contacts.retire(child->pairId);
        child->pairId = 0;
        markPending(*child);
    }
    // Calling detach here would erase from the list being walked, so its steps are repeated
    // without that.
    for (ColliderState* part : body->attached) {
        world->removeRigidBody(part->object.get());
        part->object.reset();
        part->attachment = Attachment::None;
        part->body = nullptr;
        contacts.retire(part->pairId);
        part->pairId = 0;
        markPending(*part);
    }
    // A body removed before its first flush has not been added to Bullet yet.
    if (body->inWorld) world->removeRigidBody(body->body.get());
    if (body->queued) eraseValue(dirtyBodies, body);
    rigidbody.state_ = nullptr;
    swapRemove(bodies, body->worldIndex);
}

void WorldImpl::flush(bool forQuery) {
    if (flushing) return;
    flushing = true;
    // Comes before resolving, which reads the owner's applied kinematic flag to decide whether a
    // mesh may stay concave. Indexing stays valid if a call queues more bodies.
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
        if (dirtyBodies[i]->propertiesChanged) applyBodyProperties(*dirtyBodies[i]);
    auto resolvePending = [this] {
        while (!pending.empty()) {
            // Moving the batch out lets resolve mark further colliders without disturbing this
            // loop; they are handled in the next round.
            auto batch = std::move(pending);
            pending.clear();
            for (ColliderState* state : batch)
                if (state->pending) resolve(*state);
        }
    };
    resolvePending();
    syncTransforms(forQuery);
    // Catches colliders marked pending during the transform sync, so they are attached before the
    // bodies are rebuilt.
    resolvePending();
    // Rebuilding waits until attachments are settled, and comes before the retired lists are
    // emptied because Bullet's pairs may refer to old shapes until then.
    for (size_t i = 0; i < dirtyBodies.size(); ++i) rebuildBody(*dirtyBodies[i]);
    dirtyBodies.clear();
    retiredShapes.clear();
    retiredTriangles.clear();
    flushing = false;
}

std::shared_ptr<const HullPoints> WorldImpl::hullFor(const ColliderGeometry& geometry, const MeshData& mesh,
                                                    const Vector3& scale) {
    // Only meshes read from files are kept: data handed over directly may be made at run time.
    if (geometry.mesh || geometry.meshPath.empty())
        return std::make_shared<const HullPoints>(hullPointsOf(mesh, scale, options.maxHullPoints));
    // Scale is part of the key because it is applied to the points: one file used at scales 1 and
    // 2 gets two entries.
    auto key = std::make_tuple(geometry.meshPath, scale.x, scale.y, scale.z, options.maxHullPoints);
    auto it = hulls.find(key);
    if (it != hulls.end()) return it->second;
    auto hull = std::make_shared<const HullPoints>(hullPointsOf(mesh, scale, options.maxHullPoints));
    hulls.emplace(std::move(key), hull);
    return hull;
}

std::shared_ptr<const MeshData> WorldImpl::loadMesh(const std::string& path, std::string& error) {
    auto it = meshes.find(path);
    if (it != meshes.end()) return it->second;
    auto data = std::make_shared<MeshData>();
    std::string why;
    // Qualified because this member hides the free function of the same name. A failure is not
    // cached, so a later call reads the file again.
    if (!engine::loadMesh((engine.contentRoot() / path).string(), *data, &why)) {
        error = "cannot load mesh \"" + path + "\": " + why;
        return nullptr;
    }
    meshes[path] = data;
    return data;
}

}  // namespace engine::detail
