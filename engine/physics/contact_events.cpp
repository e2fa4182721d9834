/*
 * Turns Bullet's contact manifolds into enter and exit events and delivers them to components.
 * During a step, nearCallback decides for each overlapping pair whether and how to run the
 * narrowphase; the manifolds that start or end there reach the ContactTracker of their world,
 * which counts them per collider pair. update() then turns the queued candidates and ends into
 * events, and deliver() sends those to the objects on both sides. That order matters: update()
 * reads manifolds the narrowphase has filled, and deliver() sends only what update() has queued.
 * Pair ids, kept smaller first, tie the callbacks to one entry in pairs_.
 */
#include "engine/physics/contact_events.h"

#include "engine/core/log.h"
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace engine::detail {
namespace {

// The first id fills the high 32 bits, so order counts: (3, 7) gives 0x0000000300000007, (7, 3)
// another key. Widening comes before the shift because shifting a 32-bit value by 32 is undefined.
uint64_t pairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

// 0 means the collider has no body; countTrigger() does nothing for it.
uint32_t bodyIdOf(const ColliderState& state) { return state.body ? state.body->id : 0; }

Ref<SceneObject> objectOf(const Component* component) {
    return component && component->object() ? component->object()->self() : Ref<SceneObject>();
}

// What one side sees of the other collider.
void describeOther(Collision& collision, const ColliderState& self, const ColliderState& other) {
    collision.thisCollider = Ref<Collider>(self.component);
    collision.collider = Ref<Collider>(other.component);
    collision.rigidbody = WorldImpl::bodyOf(other);
    collision.gameObject = collision.rigidbody ? objectOf(collision.rigidbody.get()) : objectOf(other.component);
}

// bodyObject stays unset for a collider without a body, which deliver() takes as the sign to send
// to the collider's object alone.
void fillSide(ContactEvent::Side& side, const ColliderState& self, const ColliderState& other) {
    side.collider = Ref<Collider>(self.component);
    side.colliderObject = objectOf(self.component);
    if (self.body) side.bodyObject = objectOf(self.body->component);
    describeOther(side.collision, self, other);
}

// Only a component whose type overrides a physics callback can act on an event: with none on
// the receiving objects, the event need not be built.
bool listens(const SceneObject* object) {
    if (!object) return false;
    for (const auto& c : object->components())
        if (c->handlesContacts()) return true;
    return false;
}

// Covers the same two receivers deliver() can pick: the collider's own object and its body's
// object.
bool heard(const ColliderState& state) {
    if (listens(state.component->object())) return true;
    return state.body && listens(state.body->component->object());
}

// A body's pairs are heard on its own object and on each child collider's object.
bool heard(const BodyState& body) {
    if (listens(body.component->object())) return true;
    // A body without shapes keeps a placeholder in its compound, with a null entry in children,
    // hence the null test.
    for (const ColliderState* child : body.children)
        if (child && listens(child->component->object())) return true;
    return false;
}

// A record without a collider stands for a body's own collision object, which does not count as a
// trigger here.
bool isTrigger(const CollisionRecord& record) { return record.collider && record.collider->trigger; }

// Clearing a manifold that has points makes Bullet call the contact-ended callback, so the tracker
// learns of the end. Empty manifolds are left alone, as they have no contact to end.
void dropPoints(btCollisionAlgorithm& algorithm) {
    btManifoldArray manifolds;
    algorithm.getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
}

// An exception from one component's callback is logged and stops there, so the remaining
// components and events still get their turn.
template <class Fn>
void guarded(Component& component, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        log::error("Exception in " + component.typeName() + "." + what + ": " + e.what());
    } catch (...) {
        log::error("Unknown exception in " + component.typeName() + "." + what);
    }
}

void sendTo(const Ref<SceneObject>& object, ContactEvent::Kind kind, const Collision& collision) {
    if (!object || !object->activeInHierarchy()) return;
    auto components = object->components();
    for (auto& c : components) {
        // Checked again before each component, since the callback just run may have deactivated
        // the object; the next line does the same for a disabled component.
        if (!object->activeInHierarchy()) return;
        if (!c->isActiveAndEnabled()) continue;
        switch (kind) {
            case ContactEvent::Kind::CollisionEnter:
                guarded(*c, "onCollisionEnter", [&] { c->onCollisionEnter(collision); });
                break;
            case ContactEvent::Kind::CollisionExit:
                guarded(*c, "onCollisionExit", [&] { c->onCollisionExit(collision); });
                break;
            case ContactEvent::Kind::TriggerEnter:
                // Trigger callbacks receive just the other collider, so collision.collider has to
                // be set here; describeOther() fills it for both sides.
                guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*collision.collider); });
                break;
            case ContactEvent::Kind::TriggerExit:
                guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*collision.collider); });
                break;
        }
    }
}

}  // namespace

// Scanning components for listeners is cached per step: heardStep holds the stepIndex of the last
// scan, so a collider or body in many pairs is scanned once. A listener added after that scan
// counts from the next step.
bool WorldImpl::heard(const CollisionRecord& record) {
    if (record.collider) {
        ColliderState& state = *record.collider;
        if (state.heardStep != stepIndex) state.heard = detail::heard(state), state.heardStep = stepIndex;
        return state.heard;
    }
    BodyState& body = *record.body;
    if (body.heardStep != stepIndex) body.heard = detail::heard(body), body.heardStep = stepIndex;
    return body.heard;
}

namespace {

// Bullet's default narrowphase of a pair, with each side's box in place of its shape.
void collideAsBoxes(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.needsCollision(o0, o1)) return;
    // Only objects marked kBoxedPiece get here. rebuildBody() sets that mark on a body's object
    // together with its box and boxFrame, so neither the body nor the box is null.
    const BodyState& b0 = *WorldImpl::recordOf(o0)->body;
    const BodyState& b1 = *WorldImpl::recordOf(o1)->body;
    // The wrappers below hold references to these transforms, so they must be named locals that
    // live until processCollision() returns.
    const btTransform at0 = o0->getWorldTransform() * b0.boxFrame;
    const btTransform at1 = o1->getWorldTransform() * b1.boxFrame;
    btCollisionObjectWrapper w0(nullptr, b0.box, o0, at0, -1, -1);
    btCollisionObjectWrapper w1(nullptr, b1.box, o1, at1, -1, -1);
    // The algorithm stays with the pair and is reused in later steps, which lets its manifold keep
    // contact points from one step to the next.
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    // Contact points are kept relative to the bodies themselves, so the boxes' frames only
    // place the test.
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
}

// A record must name a body or a collider; the collider is read only when there is no body.
WorldImpl& worldOf(const CollisionRecord& record) { return record.body ? *record.body->world : *record.collider->world; }

// A boxed piece's box bounds this step, grown like the broadphase's by the contact threshold.
void boxBounds(BodyState& body, const btCollisionObject& object, uint64_t step, btVector3& low, btVector3& high) {
    // Computed once per step however many pairs the piece is in. With a threshold of 0.02, a box
    // spanning -0.5 to 0.5 on an axis is tested as -0.52 to 0.52.
    if (body.boxBoundsStep != step) {
        body.box->getAabb(object.getWorldTransform() * body.boxFrame, body.boxLow, body.boxHigh);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        body.boxLow -= threshold;
        body.boxHigh += threshold;
        body.boxBoundsStep = step;
    }
    low = body.boxLow;
    high = body.boxHigh;
}

// Frees the pair's narrowphase state unless it still holds contact points (those are left to
// the narrowphase, which drops them by Bullet's own rules).
bool releaseUntouched(btBroadphasePair& pair, btCollisionDispatcher& dispatcher) {
    // Returns true when the pair is left holding no narrowphase state, false when points remain
    // and the narrowphase still has to run.
    if (!pair.m_algorithm) return true;
    // Kept between calls to avoid an allocation per pair; resize(0) drops the old entries but
    // keeps the storage.
    static thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    // The algorithm lives in memory owned by the dispatcher, so it is destroyed by hand and then
    // handed back. The pointer must become null afterwards, or the pair would use or free it
    // again.
    pair.m_algorithm->~btCollisionAlgorithm();
    dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
    pair.m_algorithm = nullptr;
    return true;
}

}  // namespace

void WorldImpl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const CollisionRecord* r0 = recordOf(o0);
    const CollisionRecord* r1 = recordOf(o1);
    // Objects without a record have no world to look up, so they get Bullet's usual handling.
    if (!r0 || !r1) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    WorldImpl& world = worldOf(*r0);
    // Boxed pieces meet each other as their boxes.
    const bool asBoxes = o0->getUserIndex2() == kBoxedPiece && o1->getUserIndex2() == kBoxedPiece;
    if (world.options.skipApartPairs) {
        // The broadphase keeps a pair while its padded bounds overlap; the shapes' own bounds
        // (grown by the contact threshold) tell whether they can touch this step.
        btVector3 low0 = pair.m_pProxy0->m_aabbMin, high0 = pair.m_pProxy0->m_aabbMax;
        btVector3 low1 = pair.m_pProxy1->m_aabbMin, high1 = pair.m_pProxy1->m_aabbMax;
        if (asBoxes) {
            boxBounds(*r0->body, *o0, world.stepIndex, low0, high0);
            boxBounds(*r1->body, *o1, world.stepIndex, low1, high1);
        }
        // Both conditions are needed to skip. A pair that is apart but still holds points goes on
        // to the narrowphase, which drops them and so reports the end of the contact.
        if (!TestAabbAgainstAabb2(low0, high0, low1, high1) && releaseUntouched(pair, dispatcher)) return;
    }
    if (asBoxes) {
        collideAsBoxes(pair, dispatcher, info);
        return;
    }
    // Two solid objects are tested whether or not a component listens, because their contacts also
    // keep them from passing through each other.
    if (o0->hasContactResponse() && o1->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (isTrigger(*r0) || isTrigger(*r1)) {
        // Contacts with a trigger push nothing apart and serve only events, so the test is skipped
        // when neither side has a listener.
        if (world.options.skipUnheardTriggers && !world.heard(*r0) && !world.heard(*r1)) {
            // Points it had go now, so the pair ends (unheard) and a listener added later
            // sees it begin.
            if (pair.m_algorithm) dropPoints(*pair.m_algorithm);
            return;
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

namespace {

// Bullet's manifold callbacks are process-wide: installed while any world exists, and each
// manifold is routed to the world its objects belong to.
int worldsAlive = 0;

// Both objects need a record, because keyOf() dereferences both without checking. The first one is
// enough to find the world.
ContactTracker* trackerOf(const btPersistentManifold& manifold) {
    const CollisionRecord* record = WorldImpl::recordOf(manifold.getBody0());
    if (!record || !WorldImpl::recordOf(manifold.getBody1())) return nullptr;
    WorldImpl* world = record->body ? record->body->world : record->collider->world;
    return &world->contacts;
}

void onManifoldStarted(btPersistentManifold* const& manifold) {
    if (ContactTracker* tracker = trackerOf(*manifold)) tracker->manifoldStarted(*manifold);
}

void onManifoldEnded(btPersistentManifold* const& manifold) {
    if (ContactTracker* tracker = trackerOf(*manifold)) tracker->manifoldEnded(*manifold);
}

}  // namespace

ContactTracker::ContactTracker() {
    // With two trackers alive, the first installs the callbacks and the last one destroyed removes
    // them. The counter is a plain int, so trackers must not be created or destroyed concurrently.
    if (worldsAlive++ == 0) {
        gContactStartedCallback = onManifoldStarted;
        gContactEndedCallback = onManifoldEnded;
    }
}

ContactTracker::~ContactTracker() {
    if (--worldsAlive == 0) {
        gContactStartedCallback = nullptr;
        gContactEndedCallback = nullptr;
    }
}

uint64_t ContactTracker::keyOf(const btPersistentManifold& manifold) {
    const CollisionRecord& record0 = *WorldImpl::recordOf(manifold.getBody0());
    const CollisionRecord& record1 = *WorldImpl::recordOf(manifold.getBody1());
    // A manifold belongs to one child pair (compounds keep one per child): its first point
    // names the pair.
    const btManifoldPoint& first = manifold.getContactPoint(0);
    const uint32_t id0 = WorldImpl::pairIdAt(record0, first.m_index0);
    const uint32_t id1 = WorldImpl::pairIdAt(record1, first.m_index1);
    // 0 is the "no pair" key. It cannot clash with a real one, since both ids are nonzero past
    // this line.
    if (id0 == 0 || id1 == 0 || id0 == id1) return 0;
    // Bullet may give the two objects in either order; sorting gives one key for both. Ids 9 and 4
    // always become (4, 9).
    return id0 < id1 ? pairKey(id0, id1) : pairKey(id1, id0);
}

void ContactTracker::manifoldStarted(const btPersistentManifold& manifold) {
    const uint64_t key = keyOf(manifold);
    if (key == 0) return;
    Pair& pair = pairs_[key];
    // idA is 0 only in an entry just created by the lookup above, since real pair ids are nonzero.
    if (pair.idA == 0) {
        const btManifoldPoint& first = manifold.getContactPoint(0);
        ColliderState* c0 = WorldImpl::colliderAt(*WorldImpl::recordOf(manifold.getBody0()), first.m_index0);
        ColliderState* c1 = WorldImpl::colliderAt(*WorldImpl::recordOf(manifold.getBody1()), first.m_index1);
        // Makes a the collider with the smaller id, matching the key's order. update() relies on
        // this when it compares ids to see whether a manifold is swapped.
        if (c1->pairId < c0->pairId) std::swap(c0, c1);
        pair.a = Ref<Collider>(c0->component);
        pair.b = Ref<Collider>(c1->component);
        pair.idA = c0->pairId;
        pair.idB = c1->pairId;
        pair.bodyA = bodyIdOf(*c0);
        pair.bodyB = bodyIdOf(*c1);
        // Fixed for the life of the pair, so its exit has the same kind as its enter even if a
        // collider's trigger setting changes in between.
        pair.trigger = c0->trigger || c1->trigger;
    }
    ++pair.live;
    // Once the enter is settled only the live count matters; the manifold list is needed just to
    // collect points for that event.
    if (pair.touching) return;
    pair.manifolds.push_back(&manifold);
    // The flag keeps the key from being queued twice when several manifolds of one pair start in
    // the same step.
    if (!pair.candidate) {
        pair.candidate = true;
        candidates_.push_back(key);
    }
}

void ContactTracker::manifoldEnded(const btPersistentManifold& manifold) {
    const uint64_t key = keyOf(manifold);
    Pair* entry = key ? pairs_.find(key) : nullptr;
    // An end without a counted start, for example after clear(), is ignored so that live cannot
    // drop below zero.
    if (!entry || entry->live == 0) return;
    Pair& pair = *entry;
    --pair.live;
    if (!pair.touching) {
        auto& list = pair.manifolds;
        // Bullet may free or reuse the manifold after this call, so a pair still waiting for its
        // enter must forget the pointer.
        list.erase(std::remove(list.begin(), list.end(), &manifold), list.end());
    }
    // The end is only queued, because a new manifold for the same pair may start later in the
    // step; update() looks at live again before acting.
    if (pair.live == 0 && !pair.endQueued) {
        pair.endQueued = true;
        ended_.push_back(key);
    }
}

// The binary search needs retired_ sorted, which update() does before its first lookup.
bool ContactTracker::isRetired(uint32_t id) const {
    return !retired_.empty() && std::binary_search(retired_.begin(), retired_.end(), id);
}

void ContactTracker::update() {
    std::sort(retired_.begin(), retired_.end());
    // Begins count before ends, so a trigger handed from one collider of a body to another in
    // the same step keeps the body inside.
    auto candidates = std::move(candidates_);
    // The loop works on the moved-out list, because pairs still approaching are pushed back into
    // candidates_ for the next update.
    candidates_.clear();
    for (uint64_t key : candidates) {
        Pair* entry = pairs_.find(key);
        if (!entry) continue;
        Pair& pair = *entry;
        pair.candidate = false;
        // A pair that started and ended since the last update has live 0 and is skipped here; the
        // loop over ended keys then erases it, so it yields neither enter nor exit.
        if (pair.touching || pair.live == 0 || isRetired(pair.idA) || isRetired(pair.idB)) continue;
        samples_.clear();
        bool penetrating = false;
        for (const btPersistentManifold* manifold : pair.manifolds) {
            // Points as seen from the pair's collider a.
            const CollisionRecord& record0 = *WorldImpl::recordOf(manifold->getBody0());
            const bool swapped =
                WorldImpl::pairIdAt(record0, manifold->getContactPoint(0).m_index0) != pair.idA;
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                const btManifoldPoint& point = manifold->getContactPoint(j);
                Sample sample;
                sample.distance = point.getDistance();
                // One point at or below zero is enough. Distances 0.01 and -0.002 begin the
                // contact with both points reported; 0.01 and 0.004 leave it waiting.
                penetrating = penetrating || sample.distance <= 0;
                sample.onA = swapped ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
                sample.onB = swapped ? point.getPositionWorldOnA() : point.getPositionWorldOnB();
                // Bullet's normal points from its second object towards its first. Flipping it for
                // swapped manifolds makes the stored normal run from b towards a.
                sample.normal = swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
                samples_.push_back(sample);
            }
        }
        if (!penetrating) {
            // Still approaching: look again after the next step.
            pair.candidate = true;
            candidates_.push_back(key);
            continue;
        }
        pair.touching = true;
        pair.manifolds.clear();
        beginEvent(pair, *WorldImpl::stateOf(*pair.a), *WorldImpl::stateOf(*pair.b), samples_);
    }
    auto ended = std::move(ended_);
    ended_.clear();
    for (uint64_t key : ended) {
        Pair* entry = pairs_.find(key);
        if (!entry) continue;
        Pair& pair = *entry;
        // Reset before the live test, so a pair that was rebuilt can queue its end again later.
        pair.endQueued = false;
        if (pair.live > 0) continue;  // rebuilt within the step
        // A pair that never got as far as touching had no enter, so it is erased without an exit.
        if (pair.touching) endEvent(pair, isRetired(pair.idA) || isRetired(pair.idB));
        pairs_.erase(key);
    }
    retired_.clear();
}

// Counts how many of a body's colliders are in contact with one other collider, and sets toBody
// only when that goes from 0 to 1 or from 1 to 0. Two colliders entering a trigger give 0, 1, 2:
// the body is told at the first. Leaving gives 2, 1, 0: it is told at the last.
void ContactTracker::countTrigger(uint32_t body, uint32_t other, int delta, bool& toBody) {
    toBody = false;
    if (body == 0) return;
    const uint64_t key = pairKey(body, other);
    int& count = bodyTriggerCounts_[key];
    const int before = count;
    count += delta;
    toBody = (before == 0 && count == 1) || (before == 1 && count == 0);
    // count refers into the map and is invalid after the erase, so toBody is worked out first.
    if (count <= 0) bodyTriggerCounts_.erase(key);
}

void ContactTracker::beginEvent(Pair& pair, ColliderState& a, ColliderState& b, std::vector<Sample>& samples) {
    const bool trigger = pair.trigger;
    if (!heard(a) && !heard(b)) {
        // Unheard trigger contacts are counted all the same; otherwise a listener added later
        // would get a body exit at the wrong moment, as endEvent() always counts down.
        if (trigger) {
            bool unused = false;
            countTrigger(pair.bodyA, pair.idB, +1, unused);
            countTrigger(pair.bodyB, pair.idA, +1, unused);
        }
        return;
    }
    ContactEvent event;
    fillSide(event.sides[0], a, b);
    fillSide(event.sides[1], b, a);
    if (trigger) {
        event.kind = ContactEvent::Kind::TriggerEnter;
        countTrigger(pair.bodyA, pair.idB, +1, event.sides[0].toBody);
        countTrigger(pair.bodyB, pair.idA, +1, event.sides[1].toBody);
        events_.push_back(std::move(event));
        return;
    }
    event.kind = ContactEvent::Kind::CollisionEnter;
    // Points that touch first; the approach speed is taken at their centre.
    std::stable_partition(samples.begin(), samples.end(), [](const Sample& s) { return s.distance <= 0; });
    btVector3 centre(0, 0, 0);
    for (const Sample& s : samples) centre += (s.onA + s.onB) * 0.5f;
    if (!samples.empty()) centre /= btScalar(samples.size());
    // The velocity is b's minus a's, which is the other minus this one for side 0; the sign below
    // turns it round for side 1. If b falls at (0, -5, 0) onto a resting a, side 0 gets (0, -5, 0)
    // and side 1 gets (0, 5, 0).
    const btVector3 relative = WorldImpl::stepVelocityAt(b, centre) - WorldImpl::stepVelocityAt(a, centre);
    for (int side = 0; side < 2; ++side) {
        Collision& collision = event.sides[side].collision;
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = toEngine(relative * sign);
        collision.contacts.reserve(samples.size());
        for (const Sample& s : samples) {
            ContactPoint contact;
            contact.point = toEngine((s.onA + s.onB) * 0.5f);
            contact.normal = toEngine(s.normal * sign);
            contact.separation = s.distance;
            contact.thisCollider = collision.thisCollider;
            contact.otherCollider = collision.collider;
            collision.contacts.push_back(std::move(contact));
        }
    }
    events_.push_back(std::move(event));
}

void ContactTracker::endEvent(Pair& pair, bool silent) {
    const bool trigger = pair.trigger;
    bool toBodyA = false, toBodyB = false;
    if (trigger) {
        // The counts go down before any early return, so they stay right when the exit itself is
        // silent or unheard.
        countTrigger(pair.bodyA, pair.idB, -1, toBodyA);
        countTrigger(pair.bodyB, pair.idA, -1, toBodyB);
    }
    // A retired collider's pair stops here, before its state is looked up.
    if (silent) return;
    ColliderState* a = WorldImpl::stateOf(*pair.a);
    ColliderState* b = WorldImpl::stateOf(*pair.b);
    if (!heard(*a) && !heard(*b)) return;
    ContactEvent event;
    event.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
    fillSide(event.sides[0], *a, *b);
    fillSide(event.sides[1], *b, *a);
    if (trigger) {
        event.sides[0].toBody = toBodyA;
        event.sides[1].toBody = toBodyB;
    }
    events_.push_back(std::move(event));
}

void ContactTracker::deliver() {
    // Taking the list first means events queued while callbacks run wait for the next delivery and
    // cannot disturb this loop.
    auto events = std::move(events_);
    events_.clear();
    for (const ContactEvent& event : events) {
        for (const ContactEvent::Side& side : event.sides) {
            // The body's object is told first, then the collider's own object if it is a different
            // one or there is no body. When a second collider on the body's own object enters the
            // same trigger, toBody is false and the objects match, so nothing is sent for that
            // side.
            const bool sameObject = side.bodyObject == side.colliderObject;
            if (side.bodyObject && side.toBody) sendTo(side.bodyObject, event.kind, side.collision);
            if (!side.bodyObject || !sameObject) sendTo(side.colliderObject, event.kind, side.collision);
        }
    }
}

// Pairs in contact are dropped without exit events, and events not yet delivered are lost.
void ContactTracker::clear() {
    pairs_.clear();
    candidates_.clear();
    ended_.clear();
    retired_.clear();
    bodyTriggerCounts_.clear();
    events_.clear();
}

}  // namespace engine::detail
