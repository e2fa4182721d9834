/*
 * Relates a canvas to the screen and keeps the root canvas sized and placed. The scale factor
 * comes from the topmost canvas in the parent chain, and the canvas size, the point conversions
 * and the overlay placement all build on it. Enabling and disabling a canvas adds it to and
 * removes it from the UI system.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_render.h"
#include "engine/ui/ui_system.h"

namespace engine {

Canvas::Canvas() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

Vector2 Canvas::screenSize() const {
    const Screen& s = Screen::of(engine());
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

// The walk goes on past the first canvas it meets, so the last one found is the topmost. Without a
// scaler on that one, a canvas unit is one pixel.
float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (SceneObject* o = object() ? object()->parent() : nullptr; o; o = o->parent())
        if (auto c = o->getComponent<Canvas>()) root = c.get();
    auto scaler = root->getComponent<CanvasScaler>();
    return scaler ? scaler->pixelsPerUnit(root->screenSize()) : 1.0f;
}

// A 1920 x 1080 screen at a scale factor of 2 gives 960 x 540 units.
Vector2 Canvas::size() const { return screenSize() / scaleFactor(); }

bool Canvas::isRootCanvas() const {
    for (SceneObject* o = object() ? object()->parent() : nullptr; o; o = o->parent())
        if (o->getComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = object() ? object()->parent() : nullptr; o; o = o->parent())
        if (auto c = o->getComponent<Canvas>()) root = c.get();
    return *root;
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // The cast is needed only because rootCanvas() is not const; nothing is modified through it.
    return const_cast<Canvas*>(this)->rootCanvas().sortingOrder;
}

// Shifts the origin from the screen's corner to its centre before scaling: at 1920 x 1080 and
// factor 2, pixel (1920, 1080) becomes (480, 270). canvasToScreen undoes the steps in reverse
// order.
Vector2 Canvas::screenToCanvas(Vector2 screenPoint) const { return (screenPoint - screenSize() * 0.5f) / scaleFactor(); }

Vector2 Canvas::canvasToScreen(Vector2 canvasPoint) const { return canvasPoint * scaleFactor() + screenSize() * 0.5f; }

void Canvas::updateRoot() {
    if (!isRootCanvas()) return;
    auto rt = getComponent<RectTransform>();
    if (!rt) rt = gameObject().addComponent<RectTransform>();
    if (renderMode != RenderMode::WorldSpace) {
        // Centring the root matches the centre origin that screenToCanvas and canvasToScreen use.
        // World-space canvases keep the rectangle they were given.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = size();
    }
    switch (renderMode) {
        case RenderMode::ScreenSpaceOverlay: {
            // World units are screen pixels: the renderer draws overlays with a pixel projection.
            const Vector2 centre = screenSize() * 0.5f;
            const float s = scaleFactor();
            transform().setPosition({centre.x, centre.y, 0});
            transform().setRotation(Quaternion::identity());
            // One canvas unit has to span s pixels, and world units are pixels here, so s is the
            // scale itself.
            if (transform().localScale() != Vector3{s, s, s}) transform().setLocalScale({s, s, s});
            break;
        }
        case RenderMode::ScreenSpaceCamera: placeInFrontOfCamera(*this); break;
        case RenderMode::WorldSpace: break;
    }
}

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    // Nested canvases get a rectangle but no renderer of their own.
    if (isRootCanvas() && !getComponent<CanvasRenderer>()) gameObject().addComponent<CanvasRenderer>();
    updateRoot();
}

void Canvas::onEnable() {
    // There may be no UI system, in which case the canvas is not registered.
    if (auto* ui = UiSystem::of(engine())) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = UiSystem::of(engine())) ui->removeCanvas(*this);
}

}  // namespace engine
