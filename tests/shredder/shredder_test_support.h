/*
 * Runs each shredder test in a fresh runtime and builds small scenes for it in code. The game
 * types are registered before the base fixture starts, and the game's static instances are cleared
 * once it has stopped, so a test does not meet the objects of the one before. The builders create
 * their objects in the running engine and return references that a test can adjust further.
 */
#pragma once
// The shredder tests' engine (tests/support/runtime_fixture.h: every service, null audio, a
// fixed clock and device in a temporary folder) with the game's types, plus builders for small
// items, a floor and a working zone.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/preference_store.h"
#include "foundation/app_data.h"
#include "foundation/device_key.h"
#include "game/register_game_types.h"
#include "shredder/breakable.h"
#include "shredder/breakable_shard.h"
#include "shredder/environment.h"
#include "shredder/ground.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace shreddertest {

using namespace engine;

class ShredderTest : public testsupport::RuntimeTest {
protected:
    void SetUp() override {
        ShredderGame::registerGameTypes();
        RuntimeTest::SetUp();
    }

    void TearDown() override {
        RuntimeTest::TearDown();
        resetInstances();
    }

    // These instances are static and outlive a test's runtime; left set, they would carry over
    // into the next test.
    static void resetInstances() {
        ShredderGame::AppData::instance.reset();
        ShredderGame::Environment::instance.reset();
    }

    // The device key of the runtime's device.
    std::string deviceKey() { return ShredderGame::DeviceKey(eng()).text; }

    void runFrames(int frames, float dt = 1.0f / 60.0f) { RuntimeTest::frames(frames, dt); }

    Ref<SceneObject> makeStaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                                   bool trigger = false) {
        auto o = eng().createObject(name);
        o->transform().setPosition(position);
        auto box = o->addComponent<BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        return o;
    }

    // A 1 m cube cut into `count` slices along X, each slice touching the next (a chain).
    Ref<SceneObject> makeItem(const Vector3& position, int count = 10, int coinReward = 5) {
        auto item = eng().createObject("Item");
        // Kept inactive until the references below are set, so that nothing in the item goes
        // active half assembled.
        item->setActive(false);
        item->transform().setPosition(position);
        auto body = item->addComponent<Rigidbody>();
        body->setMass(1);
        auto full = eng().createObject("Full", &item->transform());
        full->addComponent<BoxCollider>();
        auto container = eng().createObject("Shards", &item->transform());
        std::vector<Ref<ShredderGame::BreakableShard>> shards;
        const float width = 1.0f / float(count);
        for (int i = 0; i < count; ++i) {
            auto piece = eng().createObject("Shard" + std::to_string(i), &container->transform());
            // Centre of slice i in a cube from -0.5 to 0.5: with ten slices of 0.1 the first sits
            // at -0.45 and the last at 0.45.
            piece->transform().setLocalPosition({-0.5f + width * (float(i) + 0.5f), 0, 0});
            // Two per cent narrower than the slice, 0.098 for ten slices, so neighbouring boxes do
            // not overlap.
            piece->addComponent<BoxCollider>()->setSize({width * 0.98f, 1, 1});
            shards.push_back(piece->addComponent<ShredderGame::BreakableShard>());
        }
        // A second pass, because a shard also links to the one after it, which must exist by then.
        // End shards get one neighbour, inner ones two, a single shard none.
        for (int i = 0; i < count; ++i) {
            if (i > 0) shards[size_t(i)]->surroundingShards.push_back(shards[size_t(i - 1)]);
            if (i + 1 < count) shards[size_t(i)]->surroundingShards.push_back(shards[size_t(i + 1)]);
        }
        auto breakable = item->addComponent<ShredderGame::Breakable>();
        breakable->shards = Ref<Transform>(&container->transform());
        breakable->fullMesh = full;
        breakable->coinReward = coinReward;
        item->setActive(true);
        return item;
    }

};

}  // namespace shreddertest
