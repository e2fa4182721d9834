/*
 * Evaluates keyed colours, opacities and plain values at a time through one shared sampler. A
 * gradient samples its colour keys and alpha keys separately with the same mode and joins the
 * results, while a curve always blends. Before the first key and after the last, the end key's
 * value holds.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {

namespace {
// Value of the keys at t (sorted by time first when they are not).
template <class Key, class V, class GetValue, class Lerp>
V sample(const std::vector<Key>& given, float t, GradientMode mode, V fallback, GetValue get, Lerp mix) {
    if (given.empty()) return fallback;
    auto byTime = [](const Key& a, const Key& b) { return a.time < b.time; };
    std::vector<Key> sorted;
    if (!std::is_sorted(given.begin(), given.end(), byTime)) {
        sorted = given;
        // Stable, so keys sharing a time keep their given order, which lets two of them form a
        // hard step.
        std::stable_sort(sorted.begin(), sorted.end(), byTime);
    }
    const std::vector<Key>& keys = sorted.empty() ? given : sorted;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            if (mode == GradientMode::Fixed) return get(keys[i]);
            float span = keys[i].time - keys[i - 1].time;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25; Fixed mode has already returned the
            // key at 0.6.
            float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), f);
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::evaluate(float time) const {
    float t = clamp01(time);
    Color rgb = sample(colorKeys, t, mode, Color::white(), [](const GradientColorKey& k) { return k.color; },
                       [](const Color& a, const Color& b, float f) { return Color::lerp(a, b, f); });
    float alpha = sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
                         [](float a, float b, float f) { return lerp(a, b, f); });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

Gradient Gradient::twoColors(const Color& start, const Color& end) {
    Gradient g;
    g.colorKeys = {{start, 0}, {end, 1}};
    // evaluate ignores the alpha inside colour keys, so both opacities need keys of their own.
    g.alphaKeys = {{start.a, 0}, {end.a, 1}};
    return g;
}

float Curve::evaluate(float time) const {
    return sample(keys, time, GradientMode::Blend, 1.0f, [](const CurveKey& k) { return k.value; },
                  [](float a, float b, float f) { return lerpUnclamped(a, b, f); });
}

}  // namespace engine
