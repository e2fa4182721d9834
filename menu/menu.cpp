/*
 * Runs the menu's entry steps and passes most of their results through the preference store. The
 * wake-up takes the launch overrides and counts the load; the start step then saves the store and
 * debug switch, checks the count and the block, and only after that asks for remote settings. That
 * order matters, because the remote key is built from the saved store name and the limit check
 * reads the count just written. Platform services are optional here: a step whose service is
 * absent is skipped or uses a fallback.
 */
#include "menu/menu.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/ui/dropdown.h"
#include "localization/localization_manager.h"
#include "menu/popup.h"
#include "menu/rate_us.h"
#include "shredder/tutorial.h"

namespace ShredderGame {

namespace {

// Null when no preference store is registered, so callers must check it.
engine::PreferenceStore* preferencesOf(engine::Engine& engine) { return engine.service<engine::PreferenceStore>(); }

// The version is part of the count, block and lock keys, so changing it gives a build a new set of
// keys and leaves the old entries unread.
std::string applicationVersion(engine::Engine& engine) {
    if (auto* device = engine.service<engine::DeviceInfo>()) return device->applicationVersion();
    return engine::applicationVersionOfBuild();
}

// Uses the device's local calendar day, so the daily count moves to a new key at local midnight.
std::string localDate(engine::Engine& engine) {
    if (auto* clock = engine.service<engine::Clock>()) return clock->localNow().format("yyyy/MM/dd");
    return engine::SystemClock().localNow().format("yyyy/MM/dd");
}

void flush(engine::PreferenceStore* prefs) {
    if (prefs) prefs->save();
}

// Reads the saved switch instead of `isDebug`, because the static remote-lock path can run when no
// menu is left.
bool debugLinesEnabled(const engine::PreferenceStore* prefs) {
    return prefs && prefs->hasKey(Menu::kDebugKey) && prefs->getInt(Menu::kDebugKey) == 1;
}

}  // namespace

Menu::Menu() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

std::string Menu::openCountKey(engine::Engine& engine) {
    return "open_count_" + localDate(engine) + "_" + applicationVersion(engine);
}

std::string Menu::blockKey(engine::Engine& engine) { return "block_forever_" + applicationVersion(engine); }

// Takes the store name from the preferences, not from `storeSource`, so it also works without a
// live menu. Store "shop" and version 1.2 give "shop_version_is_locked_1.2".
std::string Menu::remoteLockKey(engine::Engine& engine) {
    const auto* prefs = preferencesOf(engine);
    const std::string store = prefs ? prefs->getString(kStoreKey, "") : std::string();
    return store + "_version_is_locked_" + applicationVersion(engine);
}

void Menu::awake() {
    instance = self<Menu>();
    followPlay();
    // The launch configuration stands in for the build's store and debug switch.
    if (auto* config = engine().service<engine::LaunchConfig>()) {
        // Only values that are present override the fields; both must be settled before start()
        // saves them.
        if (config->store) storeSource = *config->store;
        if (config->debug) isDebug = *config->debug;
    }
    trackNumberOfAppOpensPerDay();
    engine().setTargetFrameRate(60);
    // Any start language other than "Arabic" counts as English for the toggle.
    languageEn = LocalizationManager::StartLanguage(engine()) != "Arabic";
}

void Menu::onEnable() {
    SetupLevelButtons();
    // The level buttons are set up even on a first run; only the tutorial launch below depends on
    // this check.
    if (Tutorial::completed(engine())) return;
    if (rateUs) rateUs->gameObject().setActive(false);
    LoadTutorial();
}

void Menu::start() {
    // Must come before the remote request below, whose key reads the store name back.
    setStoreUsingAndVariables();
    checkIfEnabledForDebug();

    auto* prefs = preferencesOf(engine());
    const std::string countKey = openCountKey(engine());
    const std::string block = blockKey(engine());
    // The current load is already counted, so a stored 99 became 100 in awake() and blocks here.
    // For the block key mere presence is enough, whatever its value, so the block holds on later
    // days when the daily count starts again.
    if (prefs && ((prefs->hasKey(countKey) && prefs->getInt(countKey) >= kLoadsPerDayLimit) || prefs->hasKey(block))) {
        prefs->setInt(block, 1);
        flush(prefs);
        engine().loadScene("CrashScene");
        return;
    }

    if (auto manager = LocalizationManager::instance; manager && dropDown) {
        manager->dropdown = dropDown;
        // Clearing first leaves one handler on the list, so a choice sets the language once.
        dropDown->onValueChanged.removeAllListeners();
        dropDown->onValueChanged.addListener([manager](int index) {
            if (manager) manager->SetLanguage(index);
        });
    }

    if (auto* remote = engine().service<engine::RemoteSettings>()) {
        // The handler outlives this menu when "Main" is loaded again; a later answer still
        // applies the lock.
        engine::Engine* host = &engine();
        // The menu is captured as a reference that is tested when the answer comes; the engine is
        // a plain pointer and must outlive the subscription.
        remote->subscribe([menu = self<Menu>(), host](bool fromServer, bool changed, int response) {
            if (menu) menu->RemoteSettingsUpdateCompleted(fromServer, changed, response);
            else applyRemoteLock(*host);
        });
        // Requested only after subscribing, so the handler is in place for the answer.
        remote->forceUpdate();
    }
}

bool Menu::popupOpen() const { return (popup && popup->open()) || (rateUs && rateUs->open()); }

void Menu::trackNumberOfAppOpensPerDay() {
    auto* prefs = preferencesOf(engine());
    if (!prefs) return;
    const std::string key = openCountKey(engine());
    // A missing key means the first load of this day and version, which counts as 1.
    prefs->setInt(key, prefs->hasKey(key) ? prefs->getInt(key) + 1 : 1);
    flush(prefs);
}

void Menu::setStoreUsingAndVariables() {
    auto* prefs = preferencesOf(engine());
    if (!prefs) return;
    prefs->setString(kStoreKey, storeSource);
    flush(prefs);
}

void Menu::checkIfEnabledForDebug() {
    auto* prefs = preferencesOf(engine());
    if (!prefs) return;
    // Writes 0 as well as 1, so that a debug switch saved by an earlier run does not linger.
    prefs->setInt(kDebugKey, isDebug ? 1 : 0);
    flush(prefs);
}

void Menu::RemoteSettingsUpdateCompleted(bool, bool, int) { applyRemoteLock(engine()); }

void Menu::applyRemoteLock(engine::Engine& engine) {
    if (debugLinesEnabled(preferencesOf(engine))) engine::log::info("GM >>> Shredder: Got remote settings!");
    auto* remote = engine.service<engine::RemoteSettings>();
    // The default is false: a missing remote value leaves the game running.
    if (remote && remote->getBool(remoteLockKey(engine), false)) engine.loadScene("CrashScene");
}

void Menu::ToggleSettings() {
    if (settings) settings->setActive(!settings->activeSelf());
}

void Menu::ToggleSettingsClose() {
    if (settings) settings->setActive(false);
}

// Decides by `languageEn` alone, and flips it even when there is no localization manager to load
// the text.
void Menu::ToggleChangeLange() {
    auto manager = LocalizationManager::instance;
    if (languageEn) {
        languageEn = false;
        if (manager) manager->LoadLocalizedText("Arabic");
    } else {
        if (manager) manager->LoadLocalizedText("English");
        languageEn = true;
    }
}

}  // namespace ShredderGame
