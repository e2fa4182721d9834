#pragma once
// The layout rectangle of a UI element.
//
// Terms: two anchors (fractions of the parent's rectangle, lower-left and upper-right), the
// pivot (fraction of the own rectangle), the anchored position (the pivot relative to the
// anchor point, i.e. the anchors' span interpolated by the pivot), the size delta (own size
// minus the anchors' span), and the offsets of the lower-left and upper-right corners from
// their anchors (derived: offsetMin = anchoredPosition - sizeDelta * pivot, offsetMax =
// anchoredPosition + sizeDelta * (1 - pivot)). Units are canvas units, x right, y up.
//
// Relation to the object's Transform: the RectTransform is a component beside the Transform.
// The Transform's local origin is the rectangle's pivot. Each layout pass (UiSystem::layout)
// writes the pivot's place in the parent's rectangle into the Transform's local x and y; its z,
// rotation and scale stay the Transform's own (animations and code scale and turn elements
// through the Transform). When code moved the Transform since the last pass, the move is
// taken over into the anchored position first, so both ways of moving an element work.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

#include <memory>

namespace engine {

class RectTransform : public Component {
public:
    RectTransform();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    Vector2 offsetMin() const { return anchoredPosition - Vector2::scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::scale(sizeDelta, Vector2::one() - pivot); }
    // Move one corner, keeping the other where it is.
    void setOffsetMin(Vector2 value);
    void setOffsetMax(Vector2 value);
    // Set the size along one axis, keeping the pivot in place (0 = x, 1 = y).
    void setSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in its own local space (origin at the pivot).
    Rect rect() const;
    // The parent's RectTransform, or null at the top of a UI tree (or under a plain object).
    RectTransform* parentRect() const;
    // Where the pivot sits in the parent's local space.
    Vector2 pivotPositionInParent() const;

    // Writes the pivot's place into the Transform (see above). Called by the layout pass.
    void applyToTransform();

    void describeForDump(DumpEntry& entry) const override;
    // A new parent changes the local position for reasons of its own: nothing to take over.
    void onTransformParentChanged() override { hasWritten_ = false; }

private:
    Vector3 written_{};
    bool hasWritten_ = false;
    // The parent's RectTransform as last looked up (rect() walks up the tree often).
    mutable std::weak_ptr<Object> parentRect_;
    mutable const SceneObject* parentRectOwner_ = nullptr;
};

}  // namespace engine
