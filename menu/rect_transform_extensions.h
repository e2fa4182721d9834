#pragma once
// Sets one edge or one dimension of a UI rectangle, optionally given in physical inches, which
// are turned into canvas units through the screen's real pixel density and the enclosing
// canvas's scaler. Each setter leaves the other coordinate of the pair it writes unchanged.

#include "engine/ui/rect_transform.h"

namespace engine {
class Engine;
}

namespace ShredderGame {

struct RectTransformExtensions {
    // Lower-left corner offset x = left.
    static void SetLeft(engine::RectTransform& rt, float left, bool physical);
    // Upper-right corner offset x = -right.
    static void SetRight(engine::RectTransform& rt, float right, bool physical);
    // Upper-right corner offset y = -top.
    static void SetTop(engine::RectTransform& rt, float top, bool physical);
    // Lower-left corner offset y = bottom.
    static void SetBottom(engine::RectTransform& rt, float bottom, bool physical);
    // Size difference x = width.
    static void SetWidth(engine::RectTransform& rt, float width, bool physical);
    // Size difference y = height.
    static void SetHeight(engine::RectTransform& rt, float height, bool physical);

    // Canvas units for a length in inches: with the nearest enclosing canvas's scaler
    // (reference W x H, match m clamped to 0..1) on a w x h pixel screen,
    //   scale = (W / w) + ((H / h) - (W / w)) * m,   result = scale * dpi * inches.
    // Without a scaler the scale is 1.
    static float GetPhysicalSize(const engine::RectTransform& rt, float inches);
    // The screen's pixel density, pixels per inch, read anew on every call.
    static float dpi(engine::Engine& engine);
};

}  // namespace ShredderGame
