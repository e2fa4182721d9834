#pragma once
// Internal: the Bullet side of the physics world. Only physics .cpp files include this.

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_geometry.h"
#include "engine/physics/contact_events.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_factory.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {
class Engine;
class Transform;
}  // namespace engine

namespace engine::detail {

struct BodyState;
struct ColliderState;
class WorldImpl;

// User pointer of every Bullet object the world creates.
struct CollisionRecord {
    BodyState* body = nullptr;          // owning body; null for a static collider
    ColliderState* collider = nullptr;  // the collider of a one-collider object; null for a compound
};

enum class Attachment {
    None,           // not in Bullet (pending, or its geometry failed)
    CompoundChild,  // a child shape of its body's compound
    OwnObject,      // its own Bullet object: static, or a trigger/triangle mesh following a body
};

struct ColliderState {
    WorldImpl* world = nullptr;
    Collider* component = nullptr;
    Transform* transform = nullptr;
    size_t worldIndex = 0;

    Attachment attachment = Attachment::None;
    BodyState* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btRigidBody> object;  // for Attachment::OwnObject
    CollisionRecord record;

    // The shape and what it was built from.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> box;  // see BuiltShape
    btTransform boxFrame = btTransform::getIdentity();
    std::unique_ptr<btTriangleMesh> triangles;
    ColliderGeometry geometry;
    Vector3 scale{1, 1, 1};
    bool concaveAllowed = false;
    bool concave = false;
    bool trigger = false;
    float volume = 0;

    // Shape frame relative to the body's object (or the world for static colliders).
    btTransform local = btTransform::getIdentity();
    uint32_t syncedVersion = 0;
    // Identifies this attachment in contact tracking; a new one on every (re)attachment.
    uint32_t pairId = 0;
    bool pending = false;
    bool shapeDirty = true;
    // Whether a component on its objects could hear events, as of step `heardStep`.
    bool heard = false;
    uint64_t heardStep = 0;
};

struct BodyState {
    WorldImpl* world = nullptr;
    Rigidbody* component = nullptr;
    Transform* transform = nullptr;
    size_t worldIndex = 0;
    uint32_t id = 0;

    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> placeholder;  // keeps an empty compound valid
    CollisionRecord record;
    // A boxed piece's box and its frame in the body's (kept beside the record the narrowphase
    // reads first).
    const btCollisionShape* box = nullptr;
    btTransform boxFrame = btTransform::getIdentity();
    // The box's bounds in the world as of step `boxBoundsStep` (narrowphase scratch).
    btVector3 boxLow{0, 0, 0}, boxHigh{0, 0, 0};
    uint64_t boxBoundsStep = ~uint64_t(0);
    std::vector<ColliderState*> children;  // by compound index; null for the placeholder
    std::vector<uint32_t> childIds;        // their pair ids (0 for the placeholder)
    std::vector<ColliderState*> attached;  // own-object colliders that follow this body
    int realChildren = 0;
    // Bullet's body uses the one child's shape itself instead of the compound.
    bool plain = false;
    // Made under a moving body: a piece that came loose.
    bool piece = false;
    bool heard = false;  // as for ColliderState, over the body's object and its children's
    uint64_t heardStep = 0;

    // Centre-of-mass frame in the object's frame (Bullet's body origin).
    btTransform com = btTransform::getIdentity();
    btTransform comInverse = btTransform::getIdentity();

    // Applied properties (the component's fields may run ahead until the next flush).
    bool kinematic = false;
    bool inWorld = false;
    bool hadShapes = false;

    uint32_t syncedVersion = 0;
    uint32_t movedVersion = 0;
    bool movePending = false;
    bool activeBeforeStep = false;

    // Before-step velocities, for contact relative velocity.
    btVector3 stepLinear{0, 0, 0};
    btVector3 stepAngular{0, 0, 0};
    btVector3 stepCom{0, 0, 0};

    bool queued = false;
    bool childrenChanged = false;
    bool massChanged = false;
    bool propertiesChanged = false;
};

// Which objects may pair: never two parts of one body, two static colliders or a body without
// shapes; kinematic and static colliders only when a trigger is involved.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class WorldImpl {
public:
    explicit WorldImpl(Engine& engine);
    ~WorldImpl();

    // Membership (world_membership.cpp).
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void markPending(ColliderState& state);
    void addBody(Rigidbody& rigidbody);
    void removeBody(Rigidbody& rigidbody);
    void markDirty(BodyState& body);
    // Resolves pending colliders, pushes moved transforms, rebuilds changed bodies. Queries
    // also refresh the broadphase bounds of what moved; a step leaves that to Bullet.
    void flush(bool forQuery = true);

    void resolve(ColliderState& state);
    void detach(ColliderState& state);
    void attach(ColliderState& state, BodyState* owner, Attachment attachment);
    BodyState* findOwner(const ColliderState& state) const;
    void retireShape(ColliderState& state);

    // Compound bodies (compound_body.cpp).
    void attachChild(ColliderState& state, BodyState& body);
    void detachChild(ColliderState& state);
    void rebuildBody(BodyState& body);
    void applyBodyProperties(BodyState& body);
    void updateMassProperties(BodyState& body);
    // A body's point nearest `point` (the point itself when inside); false without shapes.
    bool nearestPoint(const BodyState& body, const btVector3& point, btVector3& nearest) const;
    void addToWorld(btRigidBody& object);
    // Whether the body's Bullet object should use its one child's shape directly.
    bool wantsPlainShape(const BodyState& body) const;

    // Transforms (transform_sync.cpp).
    void syncTransforms(bool updateBounds);
    void writeBack();
    void recordStepVelocities();
    // The collider's shape frame: in the body's object frame, or in the world when static.
    btTransform shapeFrame(const ColliderState& state) const;
    btTransform objectWorld(const BodyState& body) const;
    void placeOwnObject(ColliderState& state, bool sweep, bool updateBounds = true);

    // Queries (raycast.cpp).
    bool raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                 QueryTriggers triggers, RaycastHit* nearest, std::vector<RaycastHit>* all);

    void step(float dt);
    void clear();

    // Bullet's near callback: the narrowphase of one broadphase pair (contact_events.cpp).
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // Whether a component could hear the events of an object this module made (cached per step).
    bool heard(const CollisionRecord& record);
    // The hull of a mesh collider, shared by colliders of the same mesh file and scale.
    std::shared_ptr<const HullPoints> hullFor(const ColliderGeometry& geometry, const MeshData& mesh, const Vector3& scale);

    // Look-ups for contact tracking and queries.
    // The record of an object this module made (others in the process are ignored).
    static const CollisionRecord* recordOf(const btCollisionObject* object) {
        if (object->getUserIndex() != kRecordTag) return nullptr;
        return static_cast<const CollisionRecord*>(object->getUserPointer());
    }
    static void setRecord(btCollisionObject& object, CollisionRecord& record) {
        object.setUserPointer(&record);
        object.setUserIndex(kRecordTag);
    }
    static constexpr int kRecordTag = 0x50687973;
    // A Bullet body's second user index: set when it meets others of its kind as a box.
    static constexpr int kBoxedPiece = 1;
    static ColliderState* colliderAt(const CollisionRecord& record, int childIndex);
    static uint32_t pairIdAt(const CollisionRecord& record, int childIndex) {
        if (record.collider) return record.collider->pairId;
        if (record.body && record.body->plain) childIndex = 0;
        if (!record.body || childIndex < 0 || childIndex >= int(record.body->childIds.size())) return 0;
        return record.body->childIds[size_t(childIndex)];
    }
    // Velocity of a collider's body at a world point, as it was before the last step.
    static btVector3 stepVelocityAt(const ColliderState& state, const btVector3& point);
    static Ref<Rigidbody> bodyOf(const ColliderState& state);
    static ColliderState* stateOf(const Collider& collider) { return collider.state_; }
    static BodyState* stateOf(const Rigidbody& rigidbody) { return rigidbody.state_; }

    float dampingFor(float drag) const;
    std::shared_ptr<const MeshData> loadMesh(const std::string& path, std::string& error);

    Engine& engine;
    CollisionOptions options;
    float fixedDt = 0.02f;
    uint64_t stepIndex = 0;

    // Declared before the Bullet objects: the pair cache refers to it until the world is gone.
    PairFilter filter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<ColliderState*> statics;
    std::vector<ColliderState*> pending;
    std::vector<BodyState*> dirtyBodies;
    // Shapes removed from compounds, freed once their bodies' pairs are clean.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    std::vector<std::unique_ptr<btTriangleMesh>> retiredTriangles;
    std::map<std::string, std::shared_ptr<const MeshData>> meshes;
    // By mesh path, scale and corner limit.
    std::map<std::tuple<std::string, float, float, float, int>, std::shared_ptr<const HullPoints>> hulls;

    ContactTracker contacts;
    uint32_t nextPairId = 1;
    uint32_t nextBodyId = 1;
    bool flushing = false;
};

// Places a body without giving it a velocity (Bullet's setCenterOfMassTransform keeps the old
// interpolation transform for kinematic bodies, which would sweep them).
inline void teleport(btRigidBody& body, const btTransform& placed) {
    body.setCenterOfMassTransform(placed);
    body.setInterpolationWorldTransform(placed);
}

// Friction per object: Bullet multiplies the two, so each side gets the square root of the
// combined 0.6.
constexpr float kObjectFriction = 0.7745967f;
constexpr float kLinearSleepThreshold = 0.1f;
constexpr float kAngularSleepThreshold = 0.1f;
constexpr float kMinimumMass = 1e-7f;

}  // namespace engine::detail
