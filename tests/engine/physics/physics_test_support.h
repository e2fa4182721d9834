/*
 * Gives each physics test its own runtime, with physics as the single enabled service, and
 * advances it in frames of one fixed step so that expected values can be written as multiples of
 * kStep. SetUp() registers the recorder type, starts the runtime and then fetches the world, so
 * the builders and physics() are usable from that point on. The builders create and place an
 * object first, then add its collider and, for dynamic boxes, its body. Recorders keep callbacks
 * in arrival order for a test to count or look up after stepping.
 */
#pragma once
// Shared fixture for the physics tests: the runtime fixture with a real Bullet world alone, builders for common bodies and a component that records physics callbacks.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace physicstest {

using engine::Quaternion;
using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

// Seconds per step, 50 steps to a second. Tests that count steps rely on a frame of this length
// running exactly one.
constexpr float kStep = 0.02f;

// Records every physics callback its object receives.
class Recorder : public engine::Component {
public:
    struct Entry {
        std::string kind;
        // Filled for "enter" and "exit"; trigger entries leave it default and carry just the other
        // collider.
        engine::Collision collision;
        Ref<engine::Collider> other;
    };
    // None of the update methods is overridden here, so the component asks for no such calls.
    Recorder() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void onCollisionEnter(const engine::Collision& c) override { entries.push_back({"enter", c, c.collider}); }
    void onCollisionExit(const engine::Collision& c) override { entries.push_back({"exit", c, c.collider}); }
    void onTriggerEnter(engine::Collider& other) override {
        entries.push_back({"triggerEnter", {}, Ref<engine::Collider>(&other)});
    }
    void onTriggerExit(engine::Collider& other) override {
        entries.push_back({"triggerExit", {}, Ref<engine::Collider>(&other)});
    }
    // Entries hold handles to objects; drop them so the objects can go.
    void onDestroy() override { entries.clear(); }
    // Kinds are matched as exact text, so a misspelt kind counts 0 instead of failing.
    int count(const std::string& kind) const {
        int n = 0;
        for (auto& e : entries) n += e.kind == kind;
        return n;
    }
    // Points into the entries vector: the next recorded callback or onDestroy() can invalidate it.
    // Null when nothing matches.
    const Entry* first(const std::string& kind) const {
        for (auto& e : entries)
            if (e.kind == kind) return &e;
        return nullptr;
    }
    std::vector<Entry> entries;
};

// eng() and the builders are public so that free helpers taking the fixture by reference can use
// them.
class PhysicsTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        // Must come first, as it replaces the whole service set.
        options.services = engine::RuntimeServices::none();
        options.services.physics = true;
    }
    void SetUp() override {
        engine::TypeRegistry::global().add<Recorder>("PhysicsRecorder");
        RuntimeTest::SetUp();
        root_ = options().contentFolder;
        // Needs the engine that the base SetUp() has just started.
        physics_ = engine::PhysicsWorld::of(eng());
    }

public:
    using RuntimeTest::eng;
    engine::PhysicsWorld& physics() { return *physics_; }

    // Frames of exactly one fixed step each.
    void steps(int count) { frames(count, kStep); }

    Ref<SceneObject> object(const std::string& name, const Vector3& position, engine::Transform* parent = nullptr) {
        auto o = eng().createObject(name, parent);
        o->transform().setPosition(position);
        return o;
    }
    // Size is the full edge length, not half of it: the floor of height 1 centred at -0.5 ends at
    // y = 0.
    Ref<engine::BoxCollider> box(const Ref<SceneObject>& o, const Vector3& size, const Vector3& center = {}) {
        auto c = o->addComponent<engine::BoxCollider>();
        c->setSize(size);
        c->setCenter(center);
        return c;
    }
    // A static floor whose top face is at y = 0.
    Ref<SceneObject> floor(const std::string& name = "Floor") {
        auto o = object(name, {0, -0.5f, 0});
        box(o, {40, 1, 40});
        return o;
    }
    // Mass, drag and gravity keep the body's defaults.
    Ref<SceneObject> dynamicBox(const std::string& name, const Vector3& position, float size = 1) {
        auto o = object(name, position);
        box(o, {size, size, size});
        o->addComponent<engine::Rigidbody>();
        return o;
    }

protected:
    std::filesystem::path root_;
    // Borrowed, and refreshed by SetUp() alone.
    engine::PhysicsWorld* physics_ = nullptr;
};

}  // namespace physicstest
