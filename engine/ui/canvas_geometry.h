#pragma once
// Where UI elements are: their placement relative to the root canvas and on the screen.

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class RectTransform;
class SceneObject;
class Transform;

// The nearest canvas at or above the object, and the root canvas of its tree.
Canvas* enclosingCanvas(const SceneObject& object);
Canvas* rootCanvasOf(const SceneObject& object);

// The element's local space to the root canvas's local space: the product of the local
// placements from the element up to (not including) the canvas.
Matrix4x4 toCanvasSpace(const Transform& element, const Canvas& root);

// The element's rectangle corners in canvas space (lower-left, upper-left, upper-right,
// lower-right).
void canvasCorners(const RectTransform& rect, const Canvas& root, Vector2 out[4]);

// The screen rectangle (pixels, origin bottom-left) covering the element; false when it is not
// under a canvas.
bool screenRectOf(const RectTransform& rect, Rect& out);

// True when the screen point falls inside the element's rectangle.
bool rectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

}  // namespace engine
