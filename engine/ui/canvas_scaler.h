#pragma once
// Scales a canvas to the screen. With ScaleWithScreenSize, a reference resolution W x H and a
// match weight m (0 matches the width, 1 the height, clamped) on a w x h pixel screen:
//   canvas units per pixel = (W / w) + ((H / h) - (W / w)) * m
// (the ratios blended linearly); the scale factor is its inverse, in pixels per canvas unit.
// With screenMatchMode Expand the weight is 0 or 1, whichever shows the whole reference
// rectangle (the height on screens wider than the reference's shape, else the width).
// ConstantPixelSize uses `scaleFactor` as it stands.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };

class CanvasScaler : public Component {
public:
    CanvasScaler();

    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor = 1;  // ConstantPixelSize only

    // The match weight in effect on a screen of this size, 0 to 1.
    float effectiveMatch(Vector2 screenSize) const;
    // Canvas units per screen pixel for a screen of the given size.
    float unitsPerPixel(Vector2 screenSize) const;
    // Screen pixels per canvas unit.
    float pixelsPerUnit(Vector2 screenSize) const;
};

}  // namespace engine
