/*
 * Compares one stored preference with a configured text value and fires the matching event.
 * TestChanges lets HandleGeneric settle the existence condition first, then reads the entry by its
 * configured type, parses the value and passes both to the typed handler, which reports through
 * fire().
 */
#include "menu/player_prefs_dependent.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/platform/preference_store.h"

#include <charconv>
#include <optional>

namespace ShredderGame {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A decimal number of type T (optional sign, blanks around it allowed, "." as separator).
template <class T>
std::optional<T> parseNumber(std::string_view text) {
    text = trimmed(text);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    T result{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    // The whole text has to be consumed: "12" parses, while "12abc" stops early and counts as no
    // number.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return result;
}

}  // namespace

void PlayerPrefsDependent::fire(bool valid) { (valid ? onValid : onInvalid).invoke(); }

void PlayerPrefsDependent::TestChanges() {
    HandleGeneric();
    const auto* prefs = engine().service<engine::PreferenceStore>();
    auto parseError = [this](const char* kind) {
        engine::log::error("PlayerPrefsDependent on \"" + gameObject().path() + "\": value \"" + value +
                           "\" is not " + kind);
    };
    switch (valueType) {
    case ValueType::Int: {
        // A missing entry reads as 0, so `Equal` with value "0" fires onValid even when nothing
        // was ever stored.
        const int stored = prefs ? prefs->getInt(key, 0) : 0;
        auto parsed = parseNumber<int>(value);
        if (!parsed) return parseError("an integer");
        HandleInt(stored, *parsed);
        break;
    }
    case ValueType::Float: {
        const float stored = prefs ? prefs->getFloat(key, 0) : 0;
        auto parsed = parseNumber<float>(value);
        if (!parsed) return parseError("a number");
        HandleFloat(stored, *parsed);
        break;
    }
    case ValueType::String:
        HandleString(prefs ? prefs->getString(key, "") : std::string(), value);
        break;
    }
}

void PlayerPrefsDependent::HandleGeneric() {
    if (condition != Condition::Exist) return;
    const auto* prefs = engine().service<engine::PreferenceStore>();
    // Without a preference store the entry counts as absent and onInvalid fires.
    fire(prefs && prefs->hasKey(key));
}

void PlayerPrefsDependent::HandleInt(int prefValue, int testValue) {
    // A 32-bit float holds integers exactly only up to 16777216, so 16777217 compares equal to it.
    HandleFloat(static_cast<float>(prefValue), static_cast<float>(testValue));
}

void PlayerPrefsDependent::HandleFloat(float prefValue, float testValue) {
    switch (condition) {
    // HandleGeneric has already fired for this condition; firing here would notify twice.
    case Condition::Exist: return;
    case Condition::Equal: return fire(prefValue == testValue);
    case Condition::GreaterThan: return fire(prefValue > testValue);
    case Condition::LessThan: return fire(prefValue < testValue);
    }
}

void PlayerPrefsDependent::HandleString(const std::string& prefValue, const std::string& testValue) {
    if (condition == Condition::Equal) fire(prefValue == testValue);
}

}  // namespace ShredderGame
