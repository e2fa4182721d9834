// The physics layer against raw Bullet, same process: 300 dynamic compound bodies of 20 child
// boxes each tumbling on two kinematic drums turning towards each other, 600 fixed steps. The
// raw world is the same world built directly on Bullet: same shapes (the drums' capsules
// as they are, the bodies' compounds), sizes, masses, friction, damping, sleep settings, insertion order and
// drum rotation arithmetic, so both simulate the same motion and the difference is the layer.
//
// Reports the best thread CPU time per step of each over alternating runs, and their ratio.

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_impl.h"
#include "engine/runtime/runtime.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <ctime>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr int kBodies = 300;
constexpr int kChildren = 20;  // a 5 x 4 plate of cubes
constexpr int kSteps = 600;
constexpr float kDt = 0.02f;
constexpr float kCube = 0.12f;
constexpr float kDrumRadius = 1.0f;
constexpr float kDrumLength = 8.0f;
constexpr float kDrumSpeed = 60.0f;  // degrees per second
// The engine layer's settings, repeated for the raw world.
constexpr float kFriction = 0.7745967f;
constexpr float kSleep = 0.1f;

struct Placement {
    Vector3 position;
    Quaternion rotation;
};

// Deterministic starting placements above the drums; each seed gives a different pile.
std::vector<Placement> placements(uint32_t seed) {
    std::vector<Placement> out;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < kBodies; ++i) {
        const int column = i % 6, row = (i / 6) % 5, layer = i / 30;
        out.push_back({{-2.5f + float(column), 2.5f + 0.8f * float(layer), -2.0f + float(row)},
                       Quaternion::euler(next() * 360, next() * 360, next() * 360).normalized()});
    }
    return out;
}

Vector3 childOffset(int i) { return {(float(i % 5) - 2.0f) * kCube, 0, (float(i / 5) - 1.5f) * kCube}; }

// Static floor and walls: centre and half extents.
struct Slab {
    Vector3 centre, half;
};
const Slab kSlabs[] = {
    {{0, -4, 0}, {6, 0.5f, 6}},    {{-4.5f, 4, 0}, {0.5f, 9, 6}}, {{4.5f, 4, 0}, {0.5f, 9, 6}},
    {{0, 4, -4.5f}, {6, 9, 0.5f}}, {{0, 4, 4.5f}, {6, 9, 0.5f}},
};
const float kDrumZ[2] = {-1.05f, 1.05f};
const float kDrumTurn[2] = {1, -1};

class Spinner : public engine::Component {
public:
    float degreesPerSecond = 0;
    Spinner() { wantsUpdate_ = wantsLateUpdate_ = false; }
    void fixedUpdate() override {
        auto body = getComponent<engine::Rigidbody>();
        body->moveRotation(body->rotation() * Quaternion::euler(degreesPerSecond * kDt, 0, 0));
    }
};

// The engine core with physics alone.
engine::RuntimeOptions physicsOnly() {
    engine::RuntimeOptions options;
    options.display = engine::Display::None;
    options.services = engine::RuntimeServices::none();
    options.services.physics = true;
    return options;
}

struct EngineWorld {
    engine::Runtime runtime{physicsOnly()};
    engine::Engine& engine = runtime.engine();
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(engine);

    explicit EngineWorld(uint32_t seed) {
        for (const Slab& slab : kSlabs) {
            auto o = engine.createObject("Slab");
            o->transform().setPosition(slab.centre);
            o->addComponent<engine::BoxCollider>()->setSize(slab.half * 2);
        }
        for (int d = 0; d < 2; ++d) {
            auto drum = engine.createObject("Drum");
            drum->transform().setPosition({0, 0, kDrumZ[d]});
            auto capsule = drum->addComponent<engine::CapsuleCollider>();
            capsule->setDirection(engine::CapsuleCollider::X);
            capsule->setRadius(kDrumRadius);
            capsule->setHeight(kDrumLength);
            drum->addComponent<engine::Rigidbody>()->setIsKinematic(true);
            drum->addComponent<Spinner>()->degreesPerSecond = kDrumSpeed * kDrumTurn[d];
        }
        for (const Placement& p : placements(seed)) {
            auto body = engine.createObject("Body");
            body->transform().setPositionAndRotation(p.position, p.rotation);
            body->addComponent<engine::Rigidbody>();
            for (int c = 0; c < kChildren; ++c) {
                auto child = engine.createObject("Cube", &body->transform());
                child->transform().setLocalPosition(childOffset(c));
                child->addComponent<engine::BoxCollider>()->setSize({kCube, kCube, kCube});
            }
        }
        engine.frame(0);  // starts the spinners
        physics->syncTransforms();
    }
    void step() { engine.frame(kDt); }
};

struct RawWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* drums[2] = {};
    Quaternion drumTurn[2];

    static btVector3 bt(const Vector3& v) { return {v.x, v.y, v.z}; }
    static btQuaternion bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

    btRigidBody* add(btCollisionShape* shape, float mass, const btVector3& inertia, const btTransform& placed) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = kFriction;
        info.m_startWorldTransform = placed;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        return bodies.back().get();
    }

    explicit RawWorld(uint32_t seed) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Slab& slab : kSlabs) {
            shapes.push_back(std::make_unique<btBoxShape>(bt(slab.half)));
            world.addRigidBody(add(shapes.back().get(), 0, {0, 0, 0}, btTransform(btQuaternion::getIdentity(), bt(slab.centre))));
        }
        // A one-collider body: its shape itself, as the layer builds it.
        shapes.push_back(std::make_unique<btCapsuleShapeX>(kDrumRadius, kDrumLength - 2 * kDrumRadius));
        btCollisionShape* drumShape = shapes.back().get();
        for (int d = 0; d < 2; ++d) {
            btRigidBody* drum = add(drumShape, 0, {0, 0, 0}, btTransform(btQuaternion::getIdentity(), btVector3(0, 0, kDrumZ[d])));
            drum->setCollisionFlags(drum->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            drum->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(drum);
            drums[d] = drum;
        }
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(kCube, kCube, kCube) * 0.5f));
        btCollisionShape* cube = shapes.back().get();
        cube->setMargin(kCube * 0.5f * 0.2f);
        // Angular drag 0.05 as the engine maps it.
        const float angularDamping = float(1.0 - std::pow(1.0 / (1.0 + kDt * 0.05), 1.0 / kDt));
        for (const Placement& p : placements(seed)) {
            auto compound = std::make_unique<btCompoundShape>(true);
            for (int c = 0; c < kChildren; ++c)
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(childOffset(c))), cube);
            // Mass shared by volume, in the engine's arithmetic.
            const float half = kCube * 0.5f;
            const float volume = 8 * half * half * half;
            float total = 0;
            for (int c = 0; c < kChildren; ++c) total += volume;
            btScalar masses[kChildren];
            for (btScalar& m : masses) m = 1.0f * (volume / total);
            btTransform principal;
            btVector3 inertia;
            compound->calculatePrincipalAxisTransform(masses, principal, inertia);
            for (int c = 0; c < kChildren; ++c)
                compound->updateChildTransform(c, principal.inverse() * compound->getChildTransform(c), false);
            compound->recalculateLocalAabb();
            const btTransform placed = btTransform(bt(p.rotation.normalized()), bt(p.position)) * principal;
            btRigidBody* body = add(compound.get(), 1, inertia, placed);
            body->setSleepingThresholds(kSleep, kSleep);
            body->setDamping(0, angularDamping);
            world.addRigidBody(body);
            shapes.push_back(std::move(compound));
        }
    }
    ~RawWorld() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void step() {
        for (int d = 0; d < 2; ++d) {
            drumTurn[d] = (drumTurn[d] * Quaternion::euler(kDrumSpeed * kDrumTurn[d] * kDt, 0, 0)).normalized();
            btTransform t = drums[d]->getWorldTransform();
            t.setRotation(bt(drumTurn[d]));
            drums[d]->setWorldTransform(t);
        }
        world.stepSimulation(kDt, 0, kDt);
    }
};

// Processor time of this thread, so other load on the machine counts as little as possible.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr uint32_t kSeed = 12345;

// Runs the steps; returns ms per step and where the bodies' centres of mass ended up.
double msPerStep(EngineWorld& world, std::vector<btVector3>& ends) {
    const double start = threadSeconds();
    for (int i = 0; i < kSteps; ++i) world.step();
    const double ms = (threadSeconds() - start) * 1000 / kSteps;
    for (auto& body : world.physics->impl().bodies)
        if (!body->kinematic) ends.push_back(body->body->getCenterOfMassPosition());
    return ms;
}
double msPerStep(RawWorld& world, std::vector<btVector3>& ends) {
    const double start = threadSeconds();
    for (int i = 0; i < kSteps; ++i) world.step();
    const double ms = (threadSeconds() - start) * 1000 / kSteps;
    for (auto& body : world.bodies)
        if (!body->isStaticOrKinematicObject()) ends.push_back(body->getCenterOfMassPosition());
    return ms;
}

// Both worlds in turns, best of each: drift in machine load hits both alike. The pile tumbles
// chaotically, so the two are only comparable because they compute the very same motion;
// the benchmark checks that they do.
void BM_EngineLayerVsRawBullet(benchmark::State& state) {
    double engine = 0, raw = 0;
    bool identical = true;
    bool rawFirst = true;
    for (auto _ : state) {
        std::vector<btVector3> rawEnds, engineEnds;
        double r = 0, e = 0;
        auto runRaw = [&] {
            RawWorld world(kSeed);
            r = msPerStep(world, rawEnds);
        };
        auto runEngine = [&] {
            EngineWorld world(kSeed);
            e = msPerStep(world, engineEnds);
        };
        // Alternate which goes first, so neither always runs on a warm heap.
        if (rawFirst) runRaw(), runEngine();
        else runEngine(), runRaw();
        rawFirst = !rawFirst;
        identical = identical && rawEnds.size() == engineEnds.size() &&
                    std::equal(rawEnds.begin(), rawEnds.end(), engineEnds.begin());
        raw = raw == 0 ? r : std::min(raw, r);
        engine = engine == 0 ? e : std::min(engine, e);
        state.SetIterationTime((r + e) * kSteps / 1000);
    }
    state.counters["engine_ms_per_step"] = engine;
    state.counters["raw_ms_per_step"] = raw;
    state.counters["ratio"] = engine / raw;
    std::printf("best ms/step (thread CPU time): engine layer %.3f, raw Bullet %.3f, ratio %.3f; same motion: %s\n",
                engine, raw, engine / raw, identical ? "yes" : "NO");
}

BENCHMARK(BM_EngineLayerVsRawBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
