/*
 * Runs one level from setup to teardown. awake publishes the instance through which other
 * components reach the level, start records the time and applies the look, and update compares the
 * elapsed time with the rating prompt's limit. DestroyEnvironment reverses the setup and reports
 * the same elapsed time as a statistic. The menu's currentLevel links the two ends: start sets it
 * to -1 for the tutorial, and teardown then records nothing.
 */
#include "shredder/environment.h"

#include "backend/shredder_api_client.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_settings.h"
#include "menu/menu.h"
#include "menu/rate_us.h"
#include "shredder/audio_manager.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <chrono>
#include <limits>

namespace ShredderGame {

bool Environment::fogEnabledFor(const engine::Color& fog) {
    const float dr = fog.r, dg = fog.g, db = fog.b, da = fog.a;
    // Alpha counts like the colour channels: opaque black (0, 0, 0, 1) gives 1 and turns fog on,
    // while all zeros give 0 and leave it off.
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

void Environment::awake() { instance = self<Environment>(); }

engine::UtcTime Environment::now() const {
    // A registered clock service takes precedence over the system clock, so play time can be
    // driven by a substitute clock.
    if (auto* clock = engine().service<engine::Clock>()) return clock->utcNow();
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

double Environment::secondsSinceStart() const {
    return std::chrono::duration<double>(now() - dateStarted).count();
}

void Environment::start() {
    // Both the rating prompt and the play-time statistic measure from this moment.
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

    auto* prefs = engine().service<engine::PreferenceStore>();
    Menu* menu = Menu::instance ? Menu::instance.get() : nullptr;
    if (!menu || !menu->tutorial) return;
    Tutorial& tutorial = *menu->tutorial;
    // CameraAngles writes this key when the tutorial ends, so later environments take the short
    // path and leave currentLevel alone.
    if (prefs && prefs->hasKey("TutorialDone")) {
        tutorial.gameObject().setActive(false);
        return;
    }
    menu->currentLevel = -1;
    tutorial.gameObject().setActive(true);
    tutorial.DragObject();
    // Both buttons are locked for the tutorial; CameraAngles releases the camera button at its end
    // and the back button when the closing popup is confirmed.
    if (tutorial.camButton) tutorial.camButton->interactable = false;
    if (tutorial.backButton) tutorial.backButton->interactable = false;
}

void Environment::update() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (prefs && prefs->hasKey("Rate")) return;
    if (!Menu::instance || !Menu::instance->rateUs) return;
    RateUs& rate = *Menu::instance->rateUs;
    if (secondsSinceStart() >= double(rate.secondsOfPlay)) {
        // No elapsed time reaches infinity, so the prompt does not reopen every frame. The limit
        // belongs to the menu's object, so it also holds for later environments that use the same
        // one.
        rate.secondsOfPlay = std::numeric_limits<float>::infinity();
        rate.OpenStars();
    }
}

void Environment::DestroyEnvironment() {
    if (Menu::instance) {
        for (auto& item : Menu::instance->menuItems)
            if (item) item->setActive(true);
        for (auto& item : Menu::instance->gameItems)
            if (item) item->setActive(false);
    }
    if (AudioManager::instance && AudioManager::instance->shredderSource)
        AudioManager::instance->shredderSource->stop();
    // The level is read before the object is destroyed, and -1 marks the tutorial run, which is
    // not reported.
    if (Menu::instance && Menu::instance->currentLevel != -1 && ShredderApiClient::instance) {
        ApiModels::Stats::LevelStat stat;
        stat.level = Menu::instance->currentLevel;
        // The cast drops the fraction: 59.9 seconds are recorded as 59.
        stat.time_spent = int32_t(secondsSinceStart());
        ShredderApiClient::instance->stats.level_stat.push_back(stat);
        ShredderApiClient::instance->SubmitStats();
    }
    engine::destroy(gameObjectRef());
}

}  // namespace ShredderGame
