/*
 * Converts between an element's local space, the root canvas's space and screen pixels. Everything
 * rests on the matrix from toCanvasSpace: the corner and screen rectangle functions apply it
 * forwards, and the hit test applies its inverse. The canvas itself then handles the step to or
 * from pixels.
 */
#include "engine/ui/canvas_geometry.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

Canvas* enclosingCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto c = o->getComponent<Canvas>()) return c.get();
    return nullptr;
}

// Overwrites the result at each canvas on the way up, so the topmost remains; null when there is
// none.
Canvas* rootCanvasOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto c = o->getComponent<Canvas>()) root = c.get();
    return root;
}

Matrix4x4 toCanvasSpace(const Transform& element, const Canvas& root) {
    Matrix4x4 m = Matrix4x4::identity();
    const SceneObject* rootObject = root.object();
    for (const SceneObject* o = element.object(); o && o != rootObject; o = o->parent()) {
        const Transform& t = o->transform();
        // The walk runs from child to parent, so each parent goes on the left: an element E in a
        // panel P gives P * E, which applies E's placement first.
        m = Matrix4x4::trs(t.localPosition(), t.localRotation(), t.localScale()) * m;
    }
    return m;
}

void canvasCorners(const RectTransform& rect, const Canvas& root, Vector2 out[4]) {
    const Matrix4x4 m = toCanvasSpace(rect.transform(), root);
    const Rect r = rect.rect();
    const Vector2 local[4] = {r.min(), {r.x, r.yMax()}, r.max(), {r.xMax(), r.y}};
    for (int i = 0; i < 4; ++i) {
        Vector3 p = m.multiplyPoint3x4({local[i].x, local[i].y, 0});
        out[i] = {p.x, p.y};
    }
}

bool screenRectOf(const RectTransform& rect, Rect& out) {
    if (!rect.object()) return false;
    Canvas* root = rootCanvasOf(rect.gameObject());
    // World-space canvases are refused because canvasToScreen assumes a canvas centred on the
    // screen.
    if (!root || root->renderMode == RenderMode::WorldSpace) return false;
    Vector2 corners[4];
    canvasCorners(rect, *root, corners);
    // Both bounds start at the first corner and grow with the others. For a rotated element the
    // result is the upright box around it, larger than the element.
    Vector2 lo = root->canvasToScreen(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vector2 p = root->canvasToScreen(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out = Rect::fromMinMax(lo, hi);
    return true;
}

bool rectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    if (!rect.object()) return false;
    Canvas* root = rootCanvasOf(rect.gameObject());
    if (!root) return false;
    Vector2 p = root->screenToCanvas(screenPoint);
    // The point is taken into the element's own space, so a rotated element is tested against its
    // true shape and not its bounding box.
    Matrix4x4 inverse = toCanvasSpace(rect.transform(), *root).inverse();
    Vector3 local = inverse.multiplyPoint3x4({p.x, p.y, 0});
    return rect.rect().contains({local.x, local.y});
}

}  // namespace engine
