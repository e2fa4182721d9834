#include "engine/physics/contact_events.h"

#include "engine/core/log.h"
#include "engine/physics/world_impl.h"

#include <algorithm>

namespace engine::detail {
namespace {

uint64_t pairKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }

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

void fillSide(ContactEvent::Side& side, const ColliderState& self, const ColliderState& other) {
    side.collider = Ref<Collider>(self.component);
    side.colliderObject = objectOf(self.component);
    if (self.body) side.bodyObject = objectOf(self.body->component);
    describeOther(side.collision, self, other);
}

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
                guarded(*c, "onTriggerEnter", [&] { c->onTriggerEnter(*collision.collider); });
                break;
            case ContactEvent::Kind::TriggerExit:
                guarded(*c, "onTriggerExit", [&] { c->onTriggerExit(*collision.collider); });
                break;
        }
    }
}

}  // namespace

ContactTracker::Pair& ContactTracker::touch(ColliderState& a, ColliderState& b, uint64_t step) {
    auto [it, inserted] = pairs_.try_emplace(pairKey(a.pairId, b.pairId));
    Pair& pair = it->second;
    if (inserted) {
        pair.a = Ref<Collider>(a.component);
        pair.b = Ref<Collider>(b.component);
        pair.idA = a.pairId;
        pair.idB = b.pairId;
        pair.bodyA = bodyIdOf(a);
        pair.bodyB = bodyIdOf(b);
        pair.trigger = a.trigger || b.trigger;
    }
    if (pair.lastSeen != step) {
        pair.lastSeen = step;
        pair.penetrating = false;
        pair.samples.clear();
    }
    return pair;
}

void ContactTracker::update(WorldImpl& world, uint64_t step) {
    btCollisionDispatcher& dispatcher = *world.dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const CollisionRecord* record0 = WorldImpl::recordOf(manifold->getBody0());
        const CollisionRecord* record1 = WorldImpl::recordOf(manifold->getBody1());
        if (!record0 || !record1) continue;
        // Points of one manifold nearly always share their child pair: look the pair up once.
        ColliderState* last0 = nullptr;
        ColliderState* last1 = nullptr;
        Pair* pair = nullptr;
        bool swapped = false;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ColliderState* c0 = WorldImpl::colliderAt(*record0, point.m_index0);
            ColliderState* c1 = WorldImpl::colliderAt(*record1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                swapped = c1->pairId < c0->pairId;
                pair = swapped ? &touch(*c1, *c0, step) : &touch(*c0, *c1, step);
            }
            const float distance = point.getDistance();
            if (distance <= 0) pair->penetrating = true;
            if (pair->touching) continue;
            Sample sample;
            sample.distance = distance;
            if (!swapped) {
                sample.onA = point.getPositionWorldOnA();
                sample.onB = point.getPositionWorldOnB();
                sample.normal = point.m_normalWorldOnB;
            } else {
                sample.onA = point.getPositionWorldOnB();
                sample.onB = point.getPositionWorldOnA();
                sample.normal = -point.m_normalWorldOnB;
            }
            pair->samples.push_back(sample);
        }
    }

    // Begins count before ends, so a trigger handed from one collider of a body to another in
    // the same step keeps the body inside.
    ending_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Pair& pair = it->second;
        ColliderState* a = pair.a ? WorldImpl::stateOf(*pair.a) : nullptr;
        ColliderState* b = pair.b ? WorldImpl::stateOf(*pair.b) : nullptr;
        const bool stale = !a || !b || a->pairId != pair.idA || b->pairId != pair.idB;
        if (stale || pair.lastSeen != step) {
            if (pair.touching) endEvent(pair, stale);
            it = pairs_.erase(it);
            continue;
        }
        if (!pair.touching && pair.penetrating) {
            pair.touching = true;
            beginEvent(world, pair, *a, *b);
        }
        if (pair.touching) pair.samples.clear();
        ++it;
    }
    for (auto& event : ending_) events_.push_back(std::move(event));
    ending_.clear();
}

void ContactTracker::countTrigger(uint32_t body, uint32_t other, int delta, bool& toBody) {
    toBody = false;
    if (body == 0) return;
    const uint64_t key = pairKey(body, other);
    int& count = bodyTriggerCounts_[key];
    const int before = count;
    count += delta;
    toBody = (before == 0 && count == 1) || (before == 1 && count == 0);
    if (count <= 0) bodyTriggerCounts_.erase(key);
}

void ContactTracker::beginEvent(WorldImpl& world, Pair& pair, ColliderState& a, ColliderState& b) {
    (void)world;
    ContactEvent event;
    fillSide(event.sides[0], a, b);
    fillSide(event.sides[1], b, a);
    if (pair.trigger) {
        event.kind = ContactEvent::Kind::TriggerEnter;
        countTrigger(pair.bodyA, pair.idB, +1, event.sides[0].toBody);
        countTrigger(pair.bodyB, pair.idA, +1, event.sides[1].toBody);
        events_.push_back(std::move(event));
        return;
    }
    event.kind = ContactEvent::Kind::CollisionEnter;
    // Points that touch first; the approach speed is taken at their centre.
    std::stable_partition(pair.samples.begin(), pair.samples.end(), [](const Sample& s) { return s.distance <= 0; });
    btVector3 centre(0, 0, 0);
    for (const Sample& s : pair.samples) centre += (s.onA + s.onB) * 0.5f;
    if (!pair.samples.empty()) centre /= btScalar(pair.samples.size());
    const btVector3 relative = WorldImpl::stepVelocityAt(b, centre) - WorldImpl::stepVelocityAt(a, centre);
    for (int side = 0; side < 2; ++side) {
        Collision& collision = event.sides[side].collision;
        const float sign = side == 0 ? 1.0f : -1.0f;
        collision.relativeVelocity = toEngine(relative * sign);
        collision.contacts.reserve(pair.samples.size());
        for (const Sample& s : pair.samples) {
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
    bool toBodyA = false, toBodyB = false;
    if (pair.trigger) {
        countTrigger(pair.bodyA, pair.idB, -1, toBodyA);
        countTrigger(pair.bodyB, pair.idA, -1, toBodyB);
    }
    if (silent) return;
    ColliderState* a = WorldImpl::stateOf(*pair.a);
    ColliderState* b = WorldImpl::stateOf(*pair.b);
    ContactEvent event;
    event.kind = pair.trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
    fillSide(event.sides[0], *a, *b);
    fillSide(event.sides[1], *b, *a);
    if (pair.trigger) {
        event.sides[0].toBody = toBodyA;
        event.sides[1].toBody = toBodyB;
    }
    ending_.push_back(std::move(event));
}

void ContactTracker::deliver() {
    auto events = std::move(events_);
    events_.clear();
    for (const ContactEvent& event : events) {
        for (const ContactEvent::Side& side : event.sides) {
            const bool sameObject = side.bodyObject == side.colliderObject;
            if (side.bodyObject && side.toBody) sendTo(side.bodyObject, event.kind, side.collision);
            if (!side.bodyObject || !sameObject) sendTo(side.colliderObject, event.kind, side.collision);
        }
    }
}

void ContactTracker::clear() {
    pairs_.clear();
    bodyTriggerCounts_.clear();
    events_.clear();
    ending_.clear();
}

}  // namespace engine::detail
