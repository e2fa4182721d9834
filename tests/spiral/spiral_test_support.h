#pragma once
// Fixture of the spiral tests: the runtime fixture over the build's content (real physics,
// input, a fixed device of 400 dpi), the shipped "Gyrelle" scene loaded and started, and
// helpers that give a platform one controlled section under the ball.

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device_info.h"
#include "engine/render/renderer.h"
#include "game/register_game_types.h"
#include "localization/localization_manager.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_cam.h"
#include "spiral/helix_chunk.h"
#include "spiral/helix_controller.h"
#include "spiral/helix_platform.h"
#include "spiral/helix_platform_rotator.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace spiraltest {

using namespace engine;
using Gyrelle::HelixBall;
using Gyrelle::HelixPlatform;
using Difficulty = Gyrelle::Gyrelle::Difficulty;
using Tower = Gyrelle::Gyrelle;

// What a platform holds under the ball in the decision-table tests.
enum class Section { Gap, Good, Bad, Other };

class SpiralTest : public testsupport::RuntimeTest {
protected:
    void configure(RuntimeOptions& options) override {
        options.contentFolder = testsupport::builtContent();
        options.services.audio = false;
        options.device->screen.dpi = 400;
        options.seed = 11;
    }
    void SetUp() override {
        ShredderGame::registerGameTypes();
        LocalizationManager::ResetSharedState();
        RuntimeTest::SetUp();
        input_ = runtime().input();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        Tower::registered.reset();
        LocalizationManager::ResetSharedState();
    }

    // Loads the shipped scene and runs its first two frames: the tower has built its default
    // level and the new platforms have laid themselves out once more.
    Tower& loadGyrelle() {
        log::clearProblems();
        EXPECT_TRUE(eng().loadSceneNow("Gyrelle"));
        frames(2);
        auto t = Tower::instance(eng());
        EXPECT_TRUE(t);
        return *t;
    }
    Tower& tower() { return *Tower::instance(eng()); }
    HelixBall& ball() { return *tower().ball; }

    // A static column of `sections.size()` platforms, each holding only `sections[i]` under the
    // ball, and the ball resting on the first one, about to fall.
    void buildColumn(const std::vector<Section>& sections, int platformScore = 1, Difficulty d = Difficulty::Boring) {
        Tower& t = tower();
        t.platformsStatic = true;
        t.numberOfPlatforms = int(sections.size());
        t.platformScore = platformScore;
        t.difficulty = d;
        t.ClearPlatforms();
        t.Build();
        for (size_t i = 0; i < sections.size(); ++i) setSection(*t.platforms[i], sections[i]);
        HelixBall& b = ball();
        b.targetHeight = b.ballExtents;
        b.velocity = 0;
        b.skippedPlatforms = 0;
        b.rigidbody()->movePosition({0, b.ballExtents + 0.01f, ballZ()});
    }

    // Replaces the platform's pieces with one box under the ball (none for a gap).
    void setSection(HelixPlatform& platform, Section section) {
        platform.Reset();
        platform.colliders.clear();
        platform.meshes.clear();
        platform.chunks.clear();
        if (section == Section::Gap) return;
        auto box = eng().createObject("Section", &platform.transform());
        box->transform().setLocalPosition({0, 0, ballZ()});
        auto collider = box->addComponent<BoxCollider>();
        collider->setSize({1.2f, 0.3f, 1.6f});
        collider->setCenter({0, -0.15f, 0});
        box->setTag(section == Section::Good ? "Safe" : section == Section::Bad ? "Unsafe" : "Untagged");
        box->setLayer(Layers::nameToLayer("Platform"));
        platform.colliders.push_back(box);
    }

    float ballZ() { return ball().transform().position().z; }

    // Frames until the ball has come down to its rest height and resolved what lies below.
    void fall(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && ball().velocity <= 0 && tower().gameActive; ++i) {
            frames(1);
            if (ball().velocity > 0) return;  // bounced
            if (!ball().ballRenderer()->enabled()) return;  // broke
        }
    }

    // Records every event of the tower, in order, as "name(argument)".
    std::vector<std::string> recordEvents() {
        events_.clear();
        Tower& t = tower();
        auto plain = [this](const char* name) { return [this, name] { events_.push_back(name); }; };
        auto counted = [this](const char* name) {
            return [this, name](int n) { events_.push_back(std::string(name) + "(" + std::to_string(n) + ")"); };
        };
        t.onHitPlatform.addListener(counted("hit"));
        t.onHitBadPlatform.addListener(plain("bad"));
        t.onSkippedPlatform.addListener(counted("skipped"));
        t.onSmashedPlatform.addListener(plain("smashed"));
        t.onScoreUpdated.addListener(counted("score"));
        t.onWon.addListener(plain("won"));
        t.onTargetNotReached.addListener(plain("missed"));
        return events_;
    }

    std::vector<std::string> events_;
    Input* input_ = nullptr;
};

}  // namespace spiraltest
