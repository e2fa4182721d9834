/*
 * Gives each shredder test a fresh engine with its own preference file, clock, device identifier
 * and random seed, so that runs repeat and do not affect each other. SetUp registers the types,
 * creates the folder, then builds the engine and the services that depend on both; TearDown undoes
 * this and clears the static instances. Tests reach the engine and preferences through eng() and
 * prefs(), build objects with the helpers and advance time with runFrames. Derived fixtures that
 * override SetUp or TearDown must call these versions too.
 */
#pragma once
// An engine with real physics, the null audio output, a preference store and a fixed clock in a
// temporary folder, plus builders for small items, a floor and a working zone.

#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "localization/register_localization_types.h"
#include "backend/register_backend_types.h"
#include "foundation/app_data.h"
#include "foundation/register_foundation_types.h"
#include "foundation/velmora_aes.h"
#include "menu/register_menu_types.h"
#include "shredder/breakable.h"
#include "shredder/breakable_shard.h"
#include "shredder/environment.h"
#include "shredder/ground.h"
#include "shredder/register_shredder_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace shreddertest {

using namespace engine;

// The count is in milliseconds since the Unix epoch and is a whole number of days, so the clock
// begins at midnight UTC.
inline UtcTime fixedStart() { return UtcTime(std::chrono::milliseconds(1766448000000LL)); }  // 2025-12-23

class ShredderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& registry = TypeRegistry::global();
        registerPhysicsTypes(registry);
        registerRenderTypes(registry);
        registerAudioTypes(registry);
        registerUiTypes(registry);
        registerLocalizationTypes(registry);
        ShredderGame::registerFoundationTypes(registry);
        ShredderGame::registerShredderTypes(registry);
        ShredderGame::registerMenuTypes(registry);
        ShredderGame::registerBackendTypes(registry);
        // Problems are collected outside the fixture, so those of an earlier test would otherwise
        // show up in this one.
        log::clearProblems();
        // The process id keeps parallel test processes apart, and the test name separates tests
        // within one process. Anything left under the same name is removed before use.
        folder_ = std::filesystem::temp_directory_path() /
                  ("shredder-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine_ = std::make_unique<Engine>();
        engine_->setContentRoot(folder_);
        // The folder has to exist by now, since the database file is opened inside it.
        prefs_ = PreferenceStore::open(folder_ / "prefs.sqlite");
        engine_->setService<PreferenceStore>(prefs_);
        engine_->addSystem(prefs_);
        engine_->setService<Clock>(std::make_shared<GameClock>(fixedStart(), *engine_,
                                                               std::make_shared<FixedTimeZone>(0)));
        PhysicsWorld::install(*engine_);
        AudioSystem::install(*engine_, AudioBackendKind::Null);
        deviceId_ = "test-device-0042";
        // The lambda reads deviceId_ at each call, so a test can change the identifier midway. It
        // captures this, so TearDown must remove it before the fixture is gone.
        VelmoraAES::SetDeviceIdentifierProvider([this] { return deviceId_; });
        // A fixed seed gives the engine's generator the same sequence in each run.
        engine_->random().seed(7);
    }

    void TearDown() override {
        // The engine goes first, while the preference store and the folder are still there for
        // anything it does on shutdown. The fixture's own hold on the store is released before the
        // folder with its file is deleted.
        engine_.reset();
        resetInstances();
        VelmoraAES::SetDeviceIdentifierProvider(nullptr);
        prefs_.reset();
        std::filesystem::remove_all(folder_);
    }

    // These static references would otherwise carry over from one test to the next and point into
    // an engine that no longer exists.
    static void resetInstances() {
        ShredderGame::AppData::instance.reset();
        ShredderGame::Environment::instance.reset();
    }

    Engine& eng() { return *engine_; }
    PreferenceStore& prefs() { return *prefs_; }

    void runFrames(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) engine_->frame(dt);
    }

    // The box gets a collider but no Rigidbody; with trigger set it serves as a zone instead of a
    // solid.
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
        // Inactive until the last line, so that the components wake with their links and fields
        // complete.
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
            // Centres the slices on the item: with 10 slices the width is 0.1 and the centres run
            // from -0.45 to 0.45. Each box is 0.098 wide, so neighbouring colliders do not
            // overlap.
            piece->transform().setLocalPosition({-0.5f + width * (float(i) + 0.5f), 0, 0});
            piece->addComponent<BoxCollider>()->setSize({width * 0.98f, 1, 1});
            shards.push_back(piece->addComponent<ShredderGame::BreakableShard>());
        }
        // Links need every shard to exist, hence a second loop. End slices get one neighbour and
        // inner ones two; with a count of 1 the only shard has none.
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

    std::filesystem::path folder_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<PreferenceStore> prefs_;
    std::string deviceId_;
};

}  // namespace shreddertest
