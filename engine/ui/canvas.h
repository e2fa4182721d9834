#pragma once
// The root of a UI tree. Its rectangle covers the screen in canvas units (screen pixels over
// the scale factor of a CanvasScaler on the same object). Screen-space-camera canvases sit in
// front of the main camera at `planeDistance`, turned like the camera and scaled to fill its
// view exactly, so the canvas plane is also a plane in the world: 3D models placed under UI
// elements (with their own colliders) appear where the UI puts them. Overlay canvases live
// in screen pixels. A nested canvas with `overrideSorting` draws in its own sorting order (a
// dropdown's open list draws above everything).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    Canvas();

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases only

    // Screen pixels per canvas unit (the root canvas's scaler decides for the whole tree).
    float scaleFactor() const;
    Vector2 screenSize() const;
    // The canvas's size in canvas units.
    Vector2 size() const;
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The sorting order that decides when this canvas's elements draw.
    int effectiveSortingOrder() const;

    // A screen pixel in the root canvas's local space (origin at the screen's centre).
    Vector2 screenToCanvas(Vector2 screenPoint) const;
    Vector2 canvasToScreen(Vector2 canvasPoint) const;

    // Sizes the root rectangle to the screen and places the root in the world. Called by the
    // layout pass.
    void updateRoot();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
