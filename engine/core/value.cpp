/*
 * Converts a Value to the type the caller asks for by visiting the stored alternative. Conversions
 * do not fail: an empty value, or one with no sensible reading, gives false, 0, an empty string or
 * an empty reference.
 */
#include "engine/core/value.h"

#include <charconv>

namespace engine {

bool Value::asBool() const {
    return std::visit(
        [](const auto& v) -> bool {
            using V = std::decay_t<decltype(v)>;
            // Strings match exactly, so "True" and "yes" are false. An object counts as true when
            // its reference tests true.
            if constexpr (std::is_same_v<V, std::monostate>) return false;
            else if constexpr (std::is_same_v<V, std::string>) return v == "true" || v == "1";
            else if constexpr (std::is_same_v<V, Ref<Object>>) return bool(v);
            else return v != 0;
        },
        v_);
}

int Value::asInt() const {
    return std::visit(
        [](const auto& v) -> int {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, Ref<Object>>) return 0;
            else if constexpr (std::is_same_v<V, std::string>) {
                int out = 0;
                // Reads leading digits and ignores the rest: "12px" gives 12. With no leading
                // number, or one too large for int, `out` stays 0.
                std::from_chars(v.data(), v.data() + v.size(), out);
                return out;
            } else return static_cast<int>(v);
        },
        v_);
}

float Value::asFloat() const {
    return std::visit(
        [](const auto& v) -> float {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, Ref<Object>>) return 0;
            else if constexpr (std::is_same_v<V, std::string>) {
                try {
                    // stof throws on text without a number and on values out of range; both become
                    // 0.
                    return std::stof(v);
                } catch (...) {
                    return 0;
                }
            } else return static_cast<float>(v);
        },
        v_);
}

std::string Value::asString() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate> || std::is_same_v<V, Ref<Object>>) return {};
            else if constexpr (std::is_same_v<V, std::string>) return v;
            else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            else return std::to_string(v);
        },
        v_);
}

// Only a stored reference is returned; other alternatives are not converted.
Ref<Object> Value::asObject() const {
    if (auto p = std::get_if<Ref<Object>>(&v_)) return *p;
    return {};
}

}  // namespace engine
