/*
 * Sets up a level's look, sound and tray at its start and undoes the running parts at its end. The
 * start time taken in start is the base for secondsPlayed, which DestroyEnvironment turns into the
 * level's statistic. Events mark the start, each frame and the teardown, so outside code can
 * follow the level without being called directly.
 */
#include "shredder/environment.h"

#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_settings.h"
#include "shredder/audio_manager.h"
#include "shredder/camera_angles.h"
#include "shredder/touch_ui.h"

#include <chrono>

namespace ShredderGame {

bool Environment::fogEnabledFor(const engine::Color& fog) {
    const float dr = fog.r, dg = fog.g, db = fog.b, da = fog.a;
    // Alpha counts as much as the colours: opaque black sums to 1 and turns fog on, while a lone
    // component of 0.000001 gives 1e-12 and leaves it off.
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

void Environment::awake() { instance = self<Environment>(); }

engine::UtcTime Environment::now() const {
    if (auto* clock = engine().service<engine::Clock>()) return clock->utcNow();
    // Without a clock service the system time is used, cut to whole milliseconds.
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// Meaningful only after start; before that dateStarted is still the clock's epoch.
double Environment::secondsPlayed() const { return std::chrono::duration<double>(now() - dateStarted).count(); }

void Environment::start() {
    dateStarted = now();

    auto& rs = engine::RenderSettings::of(engine());
    rs.fog = fogEnabledFor(fog);
    rs.fogColor = fog;
    rs.skybox = skybox;
    rs.customReflection = reflectionMap;
    rs.updateEnvironment();

    if (AudioManager::instance && AudioManager::instance->shredderSource)
        AudioManager::instance->shredderSource->play();
    if (TouchUI::instance) TouchUI::instance->Show();

    Started.invoke(*this);
}

void Environment::update() { Playing.invoke(*this); }

void Environment::DestroyEnvironment() {
    // Listeners run while the environment, its level number and its start time are still intact.
    TearingDown.invoke(*this);
    if (cameraAngles) cameraAngles->StopMoving();
    if (AudioManager::instance && AudioManager::instance->shredderSource)
        AudioManager::instance->shredderSource->stop();
    if (level_ != -1 && ShredderApiClient::instance) {
        ApiModels::Stats::LevelStat stat;
        stat.level = level_;
        // Fractions are cut off, so 89.9 seconds are recorded as 89.
        stat.time_spent = int32_t(secondsPlayed());
        ShredderApiClient::instance->stats.level_stat.push_back(stat);
        ShredderApiClient::instance->SubmitStats();
    }
    engine::destroy(gameObjectRef());
    // What the level read and no one holds any more goes once the environment is gone.
    if (TouchUI::instance) TouchUI::instance->releaseItems();
    engine().templates().releaseUnusedAtFrameEnd();
}

}  // namespace ShredderGame
