/*
 * Reads and writes one encrypted number per preference key, using the device key in both
 * directions. A read tells apart nothing stored, a number, and an unreadable value, for which it
 * logs a warning and leaves the stored text alone. A write replaces the old text only after the
 * key and the encryption have both succeeded.
 */
#include "spiral/helix_stored_number.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "foundation/device_key.h"
#include "foundation/velmora_aes.h"

#include <charconv>

namespace Gyrelle {

// After control characters and outer spaces are removed, the rest must be one whole int32 number:
// " 42 " gives 42, while "4 2", "12a" and 2147483648 give nullopt.
std::optional<int32_t> ParseStoredDecimal(const std::string& decrypted) {
    std::string text = VelmoraAES::RemoveControlCharacters(decrypted);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const size_t last = text.find_last_not_of(' ');
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // from_chars does not accept a leading plus sign.
    if (*begin == '+') ++begin;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
    return value;
}

StoredNumber ReadStoredNumber(engine::Engine& engine, const std::string& key) {
    auto* prefs = engine.service<engine::PreferenceStore>();
    const std::string stored = prefs ? prefs->getString(key, "") : std::string();
    if (stored.empty()) return {};
    auto unreadable = [&key](const std::string& why) {
        engine::log::warning("Stored " + key + " cannot be read (" + why + "); it is left as it is");
        return StoredNumber{StoredNumber::Status::Unreadable, 0};
    };
    CipherResult deviceKey = ShredderGame::DeviceKey(engine);
    if (!deviceKey.ok()) return unreadable(deviceKey.error);
    CipherResult decrypted = VelmoraAES::AesDecrypt(stored, deviceKey.text);
    // A null decryption result counts as nothing stored and gives no warning.
    if (decrypted.isNull()) return {};
    if (!decrypted.ok()) return unreadable(decrypted.error);
    auto value = ParseStoredDecimal(decrypted.text);
    if (!value) return unreadable("not a decimal number");
    return {StoredNumber::Status::Number, *value};
}

bool WriteStoredNumber(engine::Engine& engine, const std::string& key, int32_t value) {
    auto* prefs = engine.service<engine::PreferenceStore>();
    CipherResult deviceKey = ShredderGame::DeviceKey(engine);
    if (!prefs || !deviceKey.ok()) {
        engine::log::warning("Cannot store " + key + ": " + (prefs ? deviceKey.error : std::string("no preference store")));
        return false;
    }
    CipherResult encrypted = VelmoraAES::AesEncrypt(std::to_string(value), deviceKey.text);
    if (!encrypted.ok()) {
        engine::log::warning("Cannot store " + key + ": " + encrypted.error);
        return false;
    }
    // Reached only with a complete encrypted text, so after a false return the previous value is
    // still stored.
    prefs->setString(key, encrypted.text);
    return true;
}

}  // namespace Gyrelle
