#pragma once
// A scroll view: drags move `content` inside `viewport` (horizontally and/or vertically); after
// a drag the content keeps moving and slows down (inertia) and, when it was pulled past its
// edges, springs back (elastic) or is held at them (clamped). Switching the component off
// stops scrolling at once and ends a drag under way. Normalised positions run from 0 (left,
// bottom) to 1 (right, top).

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public DragHandler {
public:
    ScrollRect();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    void setVerticalNormalizedPosition(float value);
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vector2 value) {
        setHorizontalNormalizedPosition(value.x);
        setVerticalNormalizedPosition(value.y);
    }

    // The content's and the viewport's rectangles in the viewport's space.
    Rect contentBounds() const;
    Rect viewBounds() const;

    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    void lateUpdate() override;
    void onDisable() override;

private:
    RectTransform* viewRect() const;
    bool pointerInView(Vector2 screen, Vector2& local) const;
    // How far the content, moved by `delta`, would have to move back to stay within its edges.
    Vector2 calculateOffset(Vector2 delta) const;
    void setContentPosition(Vector2 position);
    void setNormalized(int axis, float value);
    float normalized(int axis) const;

    Vector2 velocity_{};
    Vector2 previousPosition_{};
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    bool dragging_ = false;
};

}  // namespace engine
