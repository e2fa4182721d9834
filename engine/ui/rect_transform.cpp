/*
 * Turns anchors, pivot and size delta into a rectangle and a pivot position, then hands the
 * position to the Transform. Sizes are worked out afresh on each call by walking up the parents;
 * just the parent lookup is cached. The last position written is remembered, so that the next
 * layout pass can tell a move made by other code from its own.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/dump.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_geometry.h"

#include <cmath>

namespace engine {

RectTransform::RectTransform() {
    wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false;
    hasEnabledFlag_ = false;
}

// With pivot 0.5, size 100 and position 0, raising the offset from -50 to -30 gives size 80 and
// position 10, so the opposite edge stays at 50.
void RectTransform::setOffsetMin(Vector2 value) {
    Vector2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vector2::scale(change, Vector2::one() - pivot);
}

void RectTransform::setOffsetMax(Vector2 value) {
    Vector2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2::scale(change, pivot);
}

void RectTransform::setSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* parent = parentRect();
    float parentSize = parent ? (axis == 0 ? parent->rect().width : parent->rect().height) : 0;
    // Solves the size formula of rect() for the size delta: parent 200, anchors 0 to 1 and a
    // wanted size of 150 give -50.
    float span = axis == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * span;
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* parent = object() ? object()->parent() : nullptr;
    if (!parent) return nullptr;
    // The owner pointer is compared, not followed, so a new parent misses the cache and is looked
    // up again.
    if (parent == parentRectOwner_) {
        // Only a live hit is trusted; a parent without one is looked at again every time.
        if (auto cached = parentRect_.lock(); cached && !cached->isDestroyed()) return static_cast<RectTransform*>(cached.get());
    }
    auto found = parent->getComponent<RectTransform>();
    parentRectOwner_ = parent;
    parentRect_ = found.shared();
    return found.get();
}

Rect RectTransform::rect() const {
    RectTransform* parent = parentRect();
    Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
    Vector2 size = Vector2::scale(anchorMax - anchorMin, parentSize) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::pivotPositionInParent() const {
    RectTransform* parent = parentRect();
    if (!parent) return anchoredPosition;
    Rect p = parent->rect();
    Vector2 anchor{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    return p.min() + Vector2::scale(anchor, p.size()) + anchoredPosition;
}

void RectTransform::applyToTransform() {
    if (!object()) return;
    Transform& t = transform();
    Vector3 current = t.localPosition();
    // Must come before the target is computed, or an outside move would be overwritten: written at
    // 10 and found at 15, the anchored position gains 5. Before the first write there is nothing
    // to compare with.
    if (hasWritten_ && (current.x != written_.x || current.y != written_.y)) {
        anchoredPosition += Vector2{current.x - written_.x, current.y - written_.y};
    }
    Vector2 p = pivotPositionInParent();
    Vector3 target{p.x, p.y, current.z};
    if (target != current) t.setLocalPosition(target);
    written_ = target;
    hasWritten_ = true;
}

void RectTransform::describeForDump(DumpEntry& entry) const {
    Rect r;
    if (screenRectOf(*this, r)) entry.json["screen_rect"] = Json::array({r.x, r.y, r.width, r.height});
}

}  // namespace engine
