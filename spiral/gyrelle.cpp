/*
 * Keeps one registered tower and builds it from a stack of platforms. SetUpFromScene collects the
 * scene's parts and reduces the stack to its first platform; Build then grows or shrinks it to
 * numberOfPlatforms, spaces it downwards and derives the target score. Throughout, platforms[i]
 * has to belong to child i of platformParent, so both are changed together.
 */
#include "spiral/gyrelle.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_cam.h"
#include "spiral/helix_controller.h"
#include "spiral/helix_platform.h"

namespace Gyrelle {

engine::Ref<Gyrelle> Gyrelle::instance(engine::Engine& engine) {
    if (registered) return registered;
    registered = engine.findObjectOfType<Gyrelle>(true);
    return registered;
}

void Gyrelle::awake() {
    // instance() may have registered this very object before its awake, so only a different one
    // counts as a second tower. That one leaves the registration and the frame rate alone.
    if (registered && registered.get() != this) {
        engine::log::warning(std::string(kSecondTowerWarning) + " (" + gameObject().path() + ")");
        return;
    }
    engine().setTargetFrameRate(kTargetFrameRate);
    registered = self<Gyrelle>();
}

void Gyrelle::start() { onLoadHelix.invoke(); }

void Gyrelle::SetUpFromScene() {
    ball = engine().findObjectOfType<HelixBall>(true);
    controller = engine().findObjectOfType<HelixController>(true);
    cam = engine().findObjectOfType<HelixCam>(true);
    auto child = [this](const char* name) {
        engine::Transform* found = transform().find(name);
        return found ? engine::refOf(found) : engine::Ref<engine::Transform>();
    };
    cylinder = child("Cylinder");
    platformParent = child("Platforms");
    basePlatform = child("Base");
    // Needs the "Platforms" child to exist and to hold at least one platform, since the first is
    // kept and used without a check.
    ClearPlatforms();
}

void Gyrelle::ClearPlatforms() {
    engine::Transform& parent = *platformParent;
    // Runs backwards because immediate destruction shortens the list: of four children, 3, 2 and 1
    // go and 0 stays.
    for (int i = parent.childCount() - 1; i >= 1; --i) engine::destroyImmediate(parent.getChild(i).gameObjectRef());
    platforms = {parent.getChild(0).getComponent<HelixPlatform>()};
}

void Gyrelle::Build() {
    if (!platformParent) return;
    engine::Transform& parent = *platformParent;
    while (parent.childCount() > numberOfPlatforms) {
        platforms.pop_back();
        engine::destroyImmediate(parent.getChild(parent.childCount() - 1).gameObjectRef());
    }
    while (parent.childCount() < numberOfPlatforms) {
        auto platform = engine().instantiate(platformTemplate, nullptr);
        platforms.push_back(platform);
        platform->transform().setParent(&parent, true);
        // Only new platforms are randomized; those kept from an earlier build retain their
        // arrangement.
        platform->Randomize();
    }
    for (int i = 0; i < numberOfPlatforms; ++i) {
        // With an interval of 2 the platforms lie at y = 0, -2, -4 and so on. For eight of them
        // the base below goes to -16, one step under the last at -14.
        parent.getChild(i).setPosition(engine::Vector3::down() * (float(i) * platformInterval));
        platforms[size_t(i)]->setEnabled(!platformsStatic);
    }

    const int n = parent.childCount();
    targetScore = targetScoreFor(n, platformScore, difficulty);
    if (cylinder) {
        cylinder->setLocalScale({1, platformInterval * float(n + 2), 1});
        cylinder->setPosition({0, platformInterval, 0});
        if (basePlatform) basePlatform->setPosition({0, -float(n) * platformInterval, 0});
    }
}

int32_t Gyrelle::targetScoreFor(int32_t platformCount, int32_t platformScore, Difficulty difficulty) {
    // Wraps like the 32-bit arithmetic it stands for instead of overflowing.
    const uint32_t p = uint32_t(platformScore);
    uint32_t target = uint32_t(platformCount) * p;
    // Adds one growing step per difficulty value. For 10 platforms at 5 points, value 0 skips the
    // loop and gives 50, value 1 adds 10 for 60, and value 2 adds another 15 for 75.
    for (uint32_t k = 2; k <= uint32_t(difficulty) + 1; ++k) target += k * p;
    return int32_t(target);
}

}  // namespace Gyrelle
