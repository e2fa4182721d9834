/*
 * Fits a rectangle's anchors to the safe area by comparing the area on each update and raising an
 * event when it differs. The component listens to its own event, and that listener stores the new
 * area, which keeps the event from firing again on the next update.
 */
#include "menu/safe_area_handler.h"

#include "engine/core/engine.h"
#include "engine/render/screen.h"

namespace Velmora::UI {

void SafeAreaHandler::awake() {
    rect_ = getComponent<engine::RectTransform>();
    prevSafeArea = currentSafeArea();
    // Subscribing comes before the invoke, so the first event already sets the anchors.
    safeAreaChanged.addListener([this] { applySafeArea(); });
    safeAreaChanged.invoke();
}

void SafeAreaHandler::update() {
    if (currentSafeArea() != prevSafeArea) safeAreaChanged.invoke();
}

engine::ScreenRect SafeAreaHandler::currentSafeArea() const {
    if (auto* device = engine().service<engine::DeviceInfo>()) return device->safeArea();
    const engine::Screen& screen = engine::Screen::of(engine());
    return {0, 0, float(screen.width), float(screen.height)};
}

void SafeAreaHandler::applySafeArea() {
    // Stored ahead of the early returns, so a missing rectangle does not make update fire the
    // event again and again.
    prevSafeArea = currentSafeArea();
    if (!rect_) return;
    float width = 0, height = 0;
    if (auto* device = engine().service<engine::DeviceInfo>()) {
        width = float(device->screenWidth());
        height = float(device->screenHeight());
    } else {
        width = float(engine::Screen::of(engine()).width);
        height = float(engine::Screen::of(engine()).height);
    }
    if (width <= 0 || height <= 0) return;
    const engine::ScreenRect& safe = prevSafeArea;
    // Anchors are fractions of the screen: at height 2000, a safe area at y 100 and 1800 high
    // gives 0.05 and 0.95.
    rect_->anchorMin = {safe.x / width, safe.y / height};
    rect_->anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
}

}  // namespace Velmora::UI
