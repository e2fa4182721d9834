/*
 * Turns a screen size into canvas units per pixel, falling back to 1 when the result would not be
 * positive, and derives pixels per unit as its inverse.
 */
#include "engine/ui/canvas_scaler.h"

namespace engine {

CanvasScaler::CanvasScaler() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

float CanvasScaler::unitsPerPixel(Vector2 screen) const {
    if (uiScaleMode == UiScaleMode::ConstantPixelSize || screen.x <= 0 || screen.y <= 0)
        return scaleFactor > 0 ? 1.0f / scaleFactor : 1.0f;
    const float m = effectiveMatch(screen);
    const float byWidth = referenceResolution.x / screen.x;
    const float byHeight = referenceResolution.y / screen.y;
    const float units = byWidth + (byHeight - byWidth) * m;
    return units > 0 ? units : 1.0f;
}

float CanvasScaler::effectiveMatch(Vector2 screen) const {
    // The larger ratio wins: 800x600 on 1600x900 gives 0.5 by width and 0.667 by height, so height
    // decides.
    if (screenMatchMode == ScreenMatchMode::Expand && screen.x > 0 && screen.y > 0)
        return referenceResolution.y / screen.y > referenceResolution.x / screen.x ? 1.0f : 0.0f;
    return clamp01(matchWidthOrHeight);
}

float CanvasScaler::pixelsPerUnit(Vector2 screen) const { return 1.0f / unitsPerPixel(screen); }

}  // namespace engine
