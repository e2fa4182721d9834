#pragma once
// Colour gradients and simple value curves, as component fields.
//
//   Gradient g;                                   // no keys: white everywhere
//   g.colorKeys = {{Color(1, 0, 0), 0}, {Color(0, 0, 1), 1}};
//   g.alphaKeys = {{1, 0}, {0, 1}};
//   Color c = g.evaluate(0.5f);                   // purple, half transparent
//
// Scene JSON: {"colorKeys": [{"color": "#FF0000", "time": 0}, ...],
//              "alphaKeys": [{"alpha": 1, "time": 0}, ...], "mode": 0 (blend) | 1 (fixed)}
// Curve JSON: {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]} (linear between keys).

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/enum_json.h"

#include <tuple>
#include <vector>

namespace engine {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("color", &GradientColorKey::color), field("time", &GradientColorKey::time));
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("alpha", &GradientAlphaKey::alpha), field("time", &GradientAlphaKey::time));
    }
};

enum class GradientMode { Blend = 0, Fixed = 1 };

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;

    // Colour and alpha at `time` (clamped to 0..1). Keys need not be sorted. Blend mode
    // interpolates between neighbouring keys; fixed mode takes the first key at or after time.
    Color evaluate(float time) const;

    static Gradient twoColors(const Color& start, const Color& end);

    static constexpr auto fields() {
        return std::make_tuple(field("colorKeys", &Gradient::colorKeys), field("alphaKeys", &Gradient::alphaKeys),
                               field("mode", &Gradient::mode));
    }
};

struct CurveKey {
    float time = 0;
    float value = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("time", &CurveKey::time), field("value", &CurveKey::value));
    }
};

// Piecewise linear; no keys evaluates to 1, one key to its value.
struct Curve {
    std::vector<CurveKey> keys;
    float evaluate(float time) const;
    static Curve linear(float startValue, float endValue) { return Curve{{{0, startValue}, {1, endValue}}}; }
    static constexpr auto fields() { return std::make_tuple(field("keys", &Curve::keys)); }
};

template <>
struct EnumNames<GradientMode> {
    static constexpr std::pair<GradientMode, const char*> names[] = {{GradientMode::Blend, "Blend"}, {GradientMode::Fixed, "Fixed"}};
};
template <>
struct JsonCodec<GradientMode> : NamedEnumCodec<GradientMode> {};

}  // namespace engine
