#pragma once
// Enumerations that scene files may write by name ("SolidColor") as well as by number.
//
//   template <> struct engine::EnumNames<ClearMode> {
//       static constexpr std::pair<ClearMode, const char*> names[] = {{ClearMode::Skybox, "Skybox"}, ...};
//   };
//   template <> struct engine::JsonCodec<ClearMode> : engine::NamedEnumCodec<ClearMode> {};
//
// The specialisations sit next to each enumeration, so every user sees the same codec.

#include "engine/core/record.h"

#include <string>
#include <type_traits>
#include <utility>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
struct NamedEnumCodec {
    static Json write(E v) {
        for (const auto& [value, name] : EnumNames<E>::names)
            if (value == v) return name;
        return static_cast<std::underlying_type_t<E>>(v);
    }
    static void read(const Json& j, E& v, JsonReadErrors& e, const std::string& path) {
        if (j.is_number_integer()) {
            v = static_cast<E>(j.get<std::underlying_type_t<E>>());
            return;
        }
        if (j.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::names)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
            std::string known;
            for (const auto& [value, name] : EnumNames<E>::names) known += std::string(known.empty() ? "" : ", ") + name;
            e.report(path, "unknown value \"" + j.get<std::string>() + "\" (expected one of " + known + ")");
            return;
        }
        e.report(path, "expected an enumeration name or number");
    }
};

}  // namespace engine
