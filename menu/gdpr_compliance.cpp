/*
 * Reads one preference to decide whether the consent screen is passed over, and writes it when the
 * player accepts; both ways lead to the same next scene.
 */
#include "menu/gdpr_compliance.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/preference_store.h"

namespace ShredderGame {

void GDPRCompliance::awake() {
    const auto* prefs = engine().service<engine::PreferenceStore>();
    // Only a stored 1 counts as consent; without a store the screen stays.
    if (prefs && prefs->hasKey(kConsentKey) && prefs->getInt(kConsentKey) == 1) engine().loadScene(kNextScene);
}

void GDPRCompliance::acceptClicked() {
    if (auto* prefs = engine().service<engine::PreferenceStore>()) {
        prefs->setInt(kConsentKey, 1);
        prefs->save();
    }
    // Runs without a store too, but then the consent is not kept and the screen stops the player
    // again next time.
    engine().loadScene(kNextScene);
}

void GDPRCompliance::termsAndServiceClicked() {
    auto* device = engine().service<engine::DeviceInfo>();
    if (!device || termsOfServiceUrl.empty()) {
        engine::log::warning("GDPRCompliance: no terms-of-service address or no device to open it");
        return;
    }
    device->openUrl(termsOfServiceUrl);
}

}  // namespace ShredderGame
