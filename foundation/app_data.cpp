/*
 * Holds the player's coins and unlocked level, and keeps the stored copy in step. The static
 * accessors work on the live instance; setters change the record and then save it, while getters
 * return 0 when there is no instance. Saving goes from record to JSON to cipher text to preference
 * entry, and loading runs the same path backwards. A separate held-back amount affects the
 * displayed number but not the stored balance.
 */
#include "foundation/app_data.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "foundation/device_key.h"
#include "localization/localized_number.h"

#include <algorithm>
#include <cstdint>

namespace ShredderGame {

AppData::AppData() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

void AppData::awake() {
    // Both assignments must come before Load, which finds the record through instance and the
    // preference store through engine_.
    instance = self<AppData>();
    engine_ = &engine();
    // After a failed load nothing is saved here, so the unreadable entry stays in the store. An
    // absent entry counts as success, and the scene's values are then written as the first record.
    if (!Load()) return;
    // Refreshes the display and writes the record again, re-enciphered.
    SetCoins(data.coins);
}

engine::PreferenceStore* AppData::store() {
    if (!instance.isSet() || !instance->engine_) return nullptr;
    return instance->engine_->service<engine::PreferenceStore>();
}

int32_t AppData::Coins() { return instance.isSet() ? instance->data.coins : 0; }

void AppData::SetCoins(int32_t value) {
    if (!instance.isSet()) return;
    instance->data.coins = value;
    instance->refreshCoinsText();
    Save();
}

void AppData::EarnCoins(int32_t reward) {
    // Adding in 64 bits keeps the sum exact before clamping: 2147483600 + 100 is 2147483700,
    // stored as 2147483647.
    const int64_t sum = int64_t(Coins()) + reward;  // saturates instead of wrapping
    SetCoins(int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    CoinsEarned.invoke();
}

void AppData::HoldBackShownCoins(int32_t amount) {
    if (!instance.isSet() || amount <= 0) return;
    instance->heldBack_ += amount;
    instance->refreshCoinsText();
}

void AppData::ReleaseShownCoins(int32_t amount) {
    if (!instance.isSet() || amount <= 0) return;
    // Releasing more than is held stops at zero: 30 held less 50 released leaves 0, so the display
    // can't exceed the balance.
    instance->heldBack_ = std::max<int64_t>(0, instance->heldBack_ - amount);
    instance->refreshCoinsText();
}

int32_t AppData::ShownCoins() { return instance.isSet() ? instance->shownCoins() : 0; }

int32_t AppData::shownCoins() const {
    const int64_t coins = data.coins;
    // With 100 coins, holding 30 shows 70 and holding 150 shows 0. A negative balance is shown as
    // it is: -20 stays -20 whatever is held.
    return int32_t(std::max(coins - heldBack_, std::min<int64_t>(coins, 0)));
}

int32_t AppData::UnlockedLevelIndex() { return instance.isSet() ? instance->data.unlockedLevelIndex : 0; }

void AppData::SetUnlockedLevelIndex(int32_t value) {
    if (!instance.isSet()) return;
    instance->data.unlockedLevelIndex = value;
    Save();
}

void AppData::refreshCoinsText() const {
    if (!coinsText) return;
    if (auto number = coinsText->getComponent<LocalizedNumber>()) number->UpdateValue(std::to_string(shownCoins()));
}

bool AppData::Save() {
    if (!instance.isSet()) return false;
    engine::PreferenceStore* prefs = store();
    if (!prefs) {
        engine::log::error("AppData.Save: no preference store");
        return false;
    }
    CipherResult key = DeviceKey(*instance->engine_);
    if (!key.ok()) {
        engine::log::error("AppData.Save: no device key: " + key.error);
        return false;
    }
    CipherResult stored = VelmoraAES::AesEncrypt(engine::toJson(instance->data), key.text);
    if (!stored.ok()) {
        engine::log::error("AppData.Save: " + stored.error);
        return false;
    }
    // The entry is written last, so a failure in any step above leaves the previous one in place.
    prefs->setString(kProgressKey, stored.text);
    return true;
}

bool AppData::Load() {
    if (!instance.isSet()) return false;
    engine::PreferenceStore* prefs = store();
    if (!prefs) {
        engine::log::error("AppData.Load: no preference store");
        return false;
    }
    std::string entry = prefs->getString(kProgressKey, "");
    CipherResult key = DeviceKey(*instance->engine_);
    if (!key.ok()) {
        engine::log::error("AppData.Load: no device key: " + key.error);
        return false;
    }
    CipherResult text = VelmoraAES::AesDecrypt(entry, key.text);
    // An empty entry decrypts to the null result, which must be told apart from a failure.
    if (text.isNull()) return true;  // nothing stored yet: the scene's values stay
    if (text.failed()) {
        engine::log::error("AppData.Load: \"Progress\" cannot be read: " + text.error);
        return false;
    }
    // Parsed into a local, so a malformed record can't leave the live data half filled.
    Data loaded;
    std::string error;
    // Decryption leaves the block padding on the text. Those bytes have values 1 to 16, so
    // stripping control characters removes them before parsing.
    if (!engine::fromJson(VelmoraAES::RemoveControlCharacters(text.text), loaded, &error)) {
        engine::log::error("AppData.Load: \"Progress\" is not a progress record (" + error + ")");
        return false;
    }
    instance->data = loaded;
    return true;
}

}  // namespace ShredderGame
