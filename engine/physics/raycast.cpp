// Ray casts filtered by the layer of each collider (also of each child of a compound).

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/world_impl.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Null when neither reference is set, as in a hit that no ray has filled in.
Transform* RaycastHit::transform() const {
    if (rigidbody.isSet()) return &rigidbody->transform();
    return collider.isSet() ? &collider->transform() : nullptr;
}

namespace detail {
namespace {

// Bullet asks needsCollision about each object whose broadphase bounds the ray meets, then calls
// addSingleResult for the shape hits. The fraction returned there tells Bullet how far along the
// ray hits still matter, so it decides whether farther ones are reported.
class LayerRayCallback : public btCollisionWorld::RayResultCallback {
public:
    struct Hit {
        ColliderState* collider;
        btScalar fraction;
        btVector3 normal;
    };

    LayerRayCallback(uint32_t layerMask, bool hitTriggers, bool collectAll)
        : layerMask_(layerMask), hitTriggers_(hitTriggers), collectAll_(collectAll) {}

    // Replaces Bullet's group and mask test. Layers wait until addSingleResult because the
    // children of one compound can sit on different layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return WorldImpl::recordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const CollisionRecord* record = WorldImpl::recordOf(result.m_collisionObject);
        // For a compound Bullet puts the child's index in m_triangleIndex, for a triangle mesh the
        // triangle's. A lone convex shape has no shape info, hence -1; colliderAt sorts these
        // cases out.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* collider = record ? WorldImpl::colliderAt(*record, child) : nullptr;
        // Returning the unchanged fraction keeps a filtered-out collider from hiding what lies
        // behind it.
        if (!collider || !accepts(*collider)) return m_closestHitFraction;
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // m_closestHitFraction stays at its initial 1 here, so Bullet goes on reporting hits along
        // the whole ray, in no set order.
        if (collectAll_) {
            hits.push_back({collider, result.m_hitFraction, normal});
            return m_closestHitFraction;
        }
        if (result.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            hits.assign(1, {collider, result.m_hitFraction, normal});
        }
        return m_closestHitFraction;
    }

    std::vector<Hit> hits;

private:
    bool accepts(const ColliderState& collider) const {
        if (collider.trigger && !hitTriggers_) return false;
        const int layer = collider.component->gameObject().layer();
        // The range test comes first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. Layer 2 tests bit value 4, the one kDefaultRaycastLayers
        // clears.
        return layer >= 0 && layer < 32 && (layerMask_ & (1u << layer));
    }

    uint32_t layerMask_;
    bool hitTriggers_;
    bool collectAll_;
};

}  // namespace

// Fills `all` when it is given, otherwise `nearest`, which must then not be null. Neither is
// touched when nothing is hit.
bool WorldImpl::raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                        QueryTriggers triggers, RaycastHit* nearest, std::vector<RaycastHit>* all) {
    const Vector3 unit = direction.normalized();
    // A zero direction has no ray to cast. The negated comparison also turns away a NaN distance.
    if (unit == Vector3{} || !(maxDistance > 0)) return false;
    flush();
    const btVector3 from = toBullet(origin);
    // An endless ray ends just past the farthest corner of everything in the world.
    btVector3 low, high;
    broadphase->getBroadphaseAabb(low, high);
    float reach = 0;
    // Each bit of the counter picks low or high on one axis: corner 5 (binary 101) is high x, low
    // y, high z.
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 c((corner & 1) ? high.x() : low.x(), (corner & 2) ? high.y() : low.y(),
                          (corner & 4) ? high.z() : low.z());
        reach = std::max(reach, float((c - from).length()));
    }
    // Bullet needs a finite end point. With a reach of 50 an infinite ray becomes 51 long, while a
    // maxDistance of 2 stays 2.
    const float length = std::min(maxDistance, reach + 1.0f);
    const btVector3 to = from + toBullet(unit) * length;

    LayerRayCallback callback(layerMask, triggers == QueryTriggers::Collide, all != nullptr);
    world->rayTest(from, to, callback);
    std::sort(callback.hits.begin(), callback.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& hit : callback.hits) {
        RaycastHit out;
        out.collider = Ref<Collider>(hit.collider->component);
        out.rigidbody = bodyOf(*hit.collider);
        out.point = toEngine(from.lerp(to, hit.fraction));
        out.normal = toEngine(hit.normal.length2() > 0 ? hit.normal.normalized() : hit.normal);
        // The direction was normalised, so a fraction of 0.5 on a ray 51 long is a distance of
        // 25.5 world units.
        out.distance = hit.fraction * length;
        if (all) all->push_back(std::move(out));
        else *nearest = std::move(out);
    }
    return !callback.hits.empty();
}

// A record naming a collider directly ignores the index. A plain body's shape is no compound, so
// whatever index Bullet gave is replaced by 0, its single child. The result can be null for an
// index out of range or an empty child slot.
ColliderState* WorldImpl::colliderAt(const CollisionRecord& record, int childIndex) {
    if (record.collider) return record.collider;
    if (record.body && record.body->plain) childIndex = 0;
    if (!record.body || childIndex < 0 || childIndex >= int(record.body->children.size())) return nullptr;
    return record.body->children[size_t(childIndex)];
}

Ref<Rigidbody> WorldImpl::bodyOf(const ColliderState& state) {
    return state.body ? Ref<Rigidbody>(state.body->component) : Ref<Rigidbody>();
}

// Uses the velocities saved by recordStepVelocities, not the body's current ones. Spinning at (0,
// 0, 2) with no linear velocity, a point 1 along x from the centre of mass moves at (0, 2, 0).
// Without a body the velocity is zero.
btVector3 WorldImpl::stepVelocityAt(const ColliderState& state, const btVector3& point) {
    if (!state.body) return btVector3(0, 0, 0);
    const BodyState& body = *state.body;
    return body.stepLinear + body.stepAngular.cross(point - body.stepCom);
}

}  // namespace detail
}  // namespace engine
