#pragma once
// The root of a level environment: applies its look (fog, sky, reflections), starts the
// machine sound and the tray, and on teardown records how long the level was played. What the
// level means to the game around it (the tutorial on the first play, the rating prompt after a
// set play time, the menu's items) hangs on its events: whoever runs the levels listens.

#include "engine/core/component.h"
#include "engine/core/event.h"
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

    // Raised by every environment, in this order over its life:
    // at the end of its start step, after the look, the machine sound and the tray;
    static inline engine::Event<Environment&> Started;
    // every frame of play from then on;
    static inline engine::Event<Environment&> Playing;
    // first thing of the teardown.
    static inline engine::Event<Environment&> TearingDown;

    Environment() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void start() override;
    void update() override;

    // Tears the level down: TearingDown, machine sound off, the level's play time recorded and
    // submitted (not for the tutorial), then the whole environment destroyed (end of frame), the
    // tray's items let go of and the templates no one holds any more freed after it.
    void DestroyEnvironment();

    engine::UtcTime startedAt() const { return dateStarted; }
    // Seconds since the start step (UTC now minus the start).
    double secondsPlayed() const;
    // The level played here, -1 (the default) for the tutorial or none; the statistics carry it.
    // Whoever starts the level sets it, at the latest from its Started listener.
    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

    // Fog is on unless the colour is transparent black (within 1e-10 squared distance).
    static bool fogEnabledFor(const engine::Color& fog);

private:
    engine::UtcTime now() const;

    engine::UtcTime dateStarted{};
    int level_ = -1;
};

}  // namespace ShredderGame
