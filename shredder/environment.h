#pragma once
// The root of a level environment: applies its look (fog, sky, reflections), starts the
// machine sound and the tray, starts the tutorial on the first play, opens the rating prompt
// after a set play time, and on teardown records how long the level was played.

#include "engine/core/component.h"
#include "engine/platform/clock.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

#include <vector>

namespace ShredderGame {

class BreakableUI;
class CameraAngles;
class Shredder;

class Environment : public engine::Component {
public:
    // The most recently created environment.
    static inline engine::Ref<Environment> instance;

    int minLevel = 0;
    int maxLevel = 0;
    engine::Color fog{0, 0, 0, 0};
    engine::Ref<engine::Material> skybox;
    engine::Ref<engine::Texture> reflectionMap;
    engine::Ref<Shredder> shredder;
    engine::Ref<CameraAngles> cameraAngles;
    std::vector<engine::Ref<BreakableUI>> breakables;

    Environment() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void start() override;
    void update() override;

    // Tears the level down: menu items back, game items hidden, machine sound off, the level's
    // play time recorded and submitted, then the whole environment destroyed (end of frame).
    void DestroyEnvironment();

    engine::UtcTime startedAt() const { return dateStarted; }

    // Fog is on unless the colour is transparent black (within 1e-10 squared distance).
    static bool fogEnabledFor(const engine::Color& fog);

private:
    double secondsSinceStart() const;
    engine::UtcTime now() const;

    engine::UtcTime dateStarted{};
};

}  // namespace ShredderGame
