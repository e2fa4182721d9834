/*
 * Writes the offsets and size of a UI rectangle from lengths in canvas units or inches. Each
 * setter passes its length through toUnits, which leaves canvas units alone and sends inches to
 * GetPhysicalSize, where pixel density and canvas scaling are combined.
 */
#include "menu/rect_transform_extensions.h"

#include "engine/core/engine.h"
#include "engine/platform/device_info.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

#include <algorithm>

namespace ShredderGame {

namespace {

float toUnits(const engine::RectTransform& rt, float value, bool physical) {
    return physical ? RectTransformExtensions::GetPhysicalSize(rt, value) : value;
}

}  // namespace

void RectTransformExtensions::SetLeft(engine::RectTransform& rt, float left, bool physical) {
    rt.setOffsetMin({toUnits(rt, left, physical), rt.offsetMin().y});
}

// The sign is turned because the upper-right offset counts the other way from the margin: a right
// margin of 30 stores -30. SetTop does the same on y.
void RectTransformExtensions::SetRight(engine::RectTransform& rt, float right, bool physical) {
    rt.setOffsetMax({-toUnits(rt, right, physical), rt.offsetMax().y});
}

void RectTransformExtensions::SetTop(engine::RectTransform& rt, float top, bool physical) {
    rt.setOffsetMax({rt.offsetMax().x, -toUnits(rt, top, physical)});
}

void RectTransformExtensions::SetBottom(engine::RectTransform& rt, float bottom, bool physical) {
    rt.setOffsetMin({rt.offsetMin().x, toUnits(rt, bottom, physical)});
}

void RectTransformExtensions::SetWidth(engine::RectTransform& rt, float width, bool physical) {
    rt.sizeDelta.x = toUnits(rt, width, physical);
}

void RectTransformExtensions::SetHeight(engine::RectTransform& rt, float height, bool physical) {
    rt.sizeDelta.y = toUnits(rt, height, physical);
}

float RectTransformExtensions::dpi(engine::Engine& engine) {
    if (auto* device = engine.service<engine::DeviceInfo>()) return device->dpi();
    return engine::Screen::of(engine).dpi;
}

float RectTransformExtensions::GetPhysicalSize(const engine::RectTransform& rt, float inches) {
    engine::Engine& engine = rt.engine();
    float scale = 1;
    auto canvas = rt.getComponentInParent<engine::Canvas>();
    // The scaler is looked for on the nearest canvas's own object only; if it has none, canvases
    // further up are not tried.
    auto scaler = canvas ? canvas->getComponent<engine::CanvasScaler>() : engine::Ref<engine::CanvasScaler>();
    const engine::Screen& screen = engine::Screen::of(engine);
    // A screen without a size would mean dividing by zero, so the scale stays 1.
    if (scaler && screen.width > 0 && screen.height > 0) {
        const float byWidth = scaler->referenceResolution.x / float(screen.width);
        const float byHeight = scaler->referenceResolution.y / float(screen.height);
        const float m = scaler->effectiveMatch({float(screen.width), float(screen.height)});
        // For a 1920 x 1080 reference on a 960 x 1080 screen the ratios are 2 and 1; a match of
        // 0.5 gives 1.5, so half an inch at 160 dpi becomes 120 units.
        scale = byWidth + (byHeight - byWidth) * m;
    }
    return scale * dpi(engine) * inches;
}

}  // namespace ShredderGame
