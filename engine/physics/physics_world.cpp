/*
 * Runs the Bullet world behind PhysicsWorld, which forwards its calls to a WorldImpl that it owns.
 * A fixed step flushes waiting changes, simulates, writes results back, and then finds and
 * delivers contact events, in that order. Installing registers one shared instance with the engine
 * both as a system and as a service.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/engine.h"
#include "engine/physics/world_impl.h"

#include <cassert>
#include <ctime>

namespace engine {
namespace {

// CPU time of the calling thread, so time spent waiting is not counted. Two readings can be
// compared only when taken on the same thread.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace
namespace detail {
namespace {

void beforeStep(btDynamicsWorld* world, btScalar) {
    // Bullet hands over only its own world; the user info is the pointer given to
    // setInternalTickCallback in the constructor.
    static_cast<WorldImpl*>(world->getWorldUserInfo())->recordStepVelocities();
}

}  // namespace

WorldImpl::WorldImpl(Engine& owner) : engine(owner) {
    fixedDt = owner.time().fixedDeltaTime();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    dispatcher->setNearCallback(&WorldImpl::nearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps plain pointers to these four parts and does not own them, so they must outlive
    // the world.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(btVector3(0, PhysicsWorld::kDefaultGravity, 0));
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Velocities as they were before the solver: Bullet calls this after deriving kinematic
    // velocities and before contacts are resolved.
    world->setInternalTickCallback(beforeStep, this, true);
}

// Clearing in the destructor body takes the bodies out of the Bullet world while all members still
// exist.
WorldImpl::~WorldImpl() { clear(); }

void WorldImpl::clear() {
    // Goes first because the tracker holds raw manifold pointers, and Bullet frees manifolds as
    // bodies leave the world.
    contacts.clear();
    for (auto& state : colliders) {
        if (state->object) world->removeRigidBody(state->object.get());
        // Only after removal, as Bullet refers to the object by pointer while it is in the world.
        state->object.reset();
        // Components can outlive this state, so their link is cut before the state is destroyed
        // below.
        if (state->component) state->component->state_ = nullptr;
    }
    for (auto& body : bodies) {
        if (body->inWorld) world->removeRigidBody(body->body.get());
        if (body->component) body->component->state_ = nullptr;
    }
    colliders.clear();
    bodies.clear();
    statics.clear();
    pending.clear();
    dirtyBodies.clear();
    retiredShapes.clear();
    retiredTriangles.clear();
}

void WorldImpl::step(float dt) {
    flush(false);
    ++stepIndex;
    // Zero sub-steps makes Bullet advance once by exactly dt, with no time carried over or
    // interpolated: 0.02 gives a single step of 0.02.
    world->stepSimulation(dt, 0, dt);
    for (auto& body : bodies) body->movePending = false;
    writeBack();
    contacts.update();
    // Comes last because handlers may add or remove bodies, which must not happen during the loop
    // over bodies or the write-back.
    contacts.deliver();
}

}  // namespace detail

std::shared_ptr<PhysicsWorld> PhysicsWorld::install(Engine& engine, const CollisionOptions& options) {
    auto world = std::make_shared<PhysicsWorld>(engine);
    // Options are set before the engine knows the world, while it is still empty as
    // setCollisionOptions requires.
    world->setCollisionOptions(options);
    engine.addSystem(world);
    engine.setService<PhysicsWorld>(world);
    return world;
}

PhysicsWorld* PhysicsWorld::of(const Engine& engine) { return engine.service<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::WorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return detail::toEngine(impl_->world->getGravity()); }

void PhysicsWorld::setGravity(const Vector3& gravity) {
    impl_->world->setGravity(detail::toBullet(gravity));
    // Bullet only updates awake bodies; give every body the new gravity.
    for (auto& body : impl_->bodies) {
        body->propertiesChanged = true;
        impl_->markDirty(*body);
    }
}

bool PhysicsWorld::raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers) {
    // One search serves both queries: this one passes a place for a single hit and no list,
    // raycastAll the reverse.
    return impl_->raycast(origin, direction, maxDistance, layerMask, triggers, &hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    impl_->raycast(origin, direction, maxDistance, layerMask, triggers, nullptr, &hits);
    return hits;
}

const CollisionOptions& PhysicsWorld::collisionOptions() const { return impl_->options; }

void PhysicsWorld::setCollisionOptions(const CollisionOptions& options) {
    assert(impl_->colliders.empty() && impl_->bodies.empty() && "collision options change only in an empty world");
    impl_->options = options;
}

void PhysicsWorld::syncTransforms() { impl_->flush(); }

uint64_t PhysicsWorld::stepCount() const { return impl_->stepIndex; }

void PhysicsWorld::fixedStep(float dt) {
    const double start = threadSeconds();
    impl_->step(dt);
    // The total also includes the event handlers, since step delivers contacts before it returns.
    stepSeconds_ += threadSeconds() - start;
}

// The Bullet world itself stays alive until destruction, where clear runs again and finds its
// lists empty if nothing was added since.
void PhysicsWorld::shutdown() { impl_->clear(); }

}  // namespace engine
