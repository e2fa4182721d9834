#pragma once
// The mini-game's numbers in the preference store ("HelixLevel", "HelixHighscore"): each is the
// save cipher's text of the number's decimal form under the device key. The decrypted text
// keeps the cipher's padding, so control characters are removed before parsing.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace Gyrelle {

struct StoredNumber {
    enum class Status { Missing, Number, Unreadable };
    Status status = Status::Missing;
    int32_t value = 0;

    bool missing() const { return status == Status::Missing; }
    bool readable() const { return status == Status::Number; }
};

// Missing for an absent or empty entry. Unreadable (one warning in the log, naming the key) when
// the entry does not decrypt to a decimal 32-bit number, for example after the device key changed.
StoredNumber ReadStoredNumber(engine::Engine& engine, const std::string& key);
// False (logged) when there is no store or no device key.
bool WriteStoredNumber(engine::Engine& engine, const std::string& key, int32_t value);
// Parses the decrypted text: control characters removed, then an optional sign and decimal
// digits with nothing else but surrounding spaces.
std::optional<int32_t> ParseStoredDecimal(const std::string& decrypted);

}  // namespace Gyrelle
