/*
 * Scrolls by changing the content's anchored position, from two sources that take turns. While a
 * drag is active, onDrag places the content from the start points saved by onBeginDrag, and
 * lateUpdate measures the speed. Once the drag ends, lateUpdate uses that speed to glide and
 * spring back. Both rely on calculateOffset to learn how far the content is past its edges.
 */
#include "engine/ui/scroll_rect.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_geometry.h"
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

float component(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float& component(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// The pull-back felt when dragging content past its edge.
float rubberDelta(float overStretching, float viewSize) {
    // With no view size to scale by, the full overshoot is returned, which in onDrag cancels the
    // edge correction.
    if (viewSize <= 0) return overStretching;
    // The result approaches viewSize but levels off: 100 units past the edge of a 200 unit view
    // give about 43.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (the usual game-engine smooth damp).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below valid when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates e to the power -x, so long frames still decay instead of blowing up.
    const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the target; it then lands exactly there with no speed
    // left.
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = dt > 0 ? (output - target) / dt : 0;
    }
    return output;
}

}  // namespace

ScrollRect::ScrollRect() { wantsUpdate_ = wantsFixedUpdate_ = false; }

RectTransform* ScrollRect::viewRect() const {
    if (viewport) return viewport.get();
    return getComponent<RectTransform>().get();
}

Rect ScrollRect::viewBounds() const {
    RectTransform* view = viewRect();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* view = viewRect();
    if (!content || !view) return {};
    const Rect r = content->rect();
    const Vector3 scale = content->transform().localScale();
    if (content->parentRect() == view) {
        // Direct child: the content's pending anchored position counts, not last frame's.
        Vector2 pivot = content->pivotPositionInParent();
        return {pivot.x + r.x * scale.x, pivot.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
    }
    Canvas* root = rootCanvasOf(view->gameObject());
    if (!root) return {};
    Matrix4x4 m = toCanvasSpace(view->transform(), *root).inverse() * toCanvasSpace(content->transform(), *root);
    // Scale or rotation can swap the corners, hence the sorting into min and max below.
    Vector3 lo = m.multiplyPoint3x4({r.x, r.y, 0}), hi = m.multiplyPoint3x4({r.xMax(), r.yMax(), 0});
    return Rect::fromMinMax({std::min(lo.x, hi.x), std::min(lo.y, hi.y)}, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)});
}

Vector2 ScrollRect::calculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content) return offset;
    const Rect view = viewBounds();
    Rect bounds = contentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = component(bounds.min(), axis) + component(delta, axis);
        float hi = component(bounds.max(), axis) + component(delta, axis);
        const float viewLo = component(view.min(), axis), viewHi = component(view.max(), axis);
        // Content smaller than the view is held as if it were as large, around its pivot.
        const float shortfall = (viewHi - viewLo) - (hi - lo);
        // A 60 unit content at 40 to 100 with pivot 1, in a view from 0 to 100, is widened to 0 to
        // 100 and needs no correction.
        if (shortfall > 0) {
            const float p = component(content->pivot, axis);
            lo -= shortfall * p;
            hi += shortfall * (1 - p);
        }
        // The span is now at least as long as the view, so at most one end can leave a gap: 10 to
        // 210 over 0 to 100 gives -10.
        if (lo > viewLo) component(offset, axis) = viewLo - lo;
        else if (hi < viewHi) component(offset, axis) = viewHi - hi;
    }
    return offset;
}

void ScrollRect::setContentPosition(Vector2 position) {
    if (!content) return;
    Vector2 current = content->anchoredPosition;
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // An unchanged position raises no event; otherwise listeners run after the new value is in
    // place.
    if (position == current) return;
    content->anchoredPosition = position;
    onValueChanged.invoke();
}

bool ScrollRect::pointerInView(Vector2 screen, Vector2& local) const {
    RectTransform* view = viewRect();
    if (!view) return false;
    Canvas* root = rootCanvasOf(view->gameObject());
    if (!root) return false;
    Vector2 p = root->screenToCanvas(screen);
    // Working in the view's own space keeps pointer distances in the units of the anchored
    // position, whatever the canvas scale.
    Vector3 l = toCanvasSpace(view->transform(), *root).inverse().multiplyPoint3x4({p.x, p.y, 0});
    local = {l.x, l.y};
    return true;
}

void ScrollRect::onBeginDrag(PointerEventData& event) {
    if (!isActiveAndEnabled() || !content) return;
    // On failure the drag flag stays false, so the onDrag calls that follow are ignored.
    if (!pointerInView(event.position, pointerStart_)) return;
    velocity_ = {};
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::onDrag(PointerEventData& event) {
    if (!dragging_ || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!pointerInView(event.position, local)) return;
    // Measured from the start of the drag rather than summed per event, so edge corrections do not
    // accumulate.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = calculateOffset(position - content->anchoredPosition);
    // Puts the content at its edge; in elastic mode part of the overshoot is then given back, 43
    // of 100 in the example above.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Rect view = viewBounds();
        if (offset.x != 0) position.x -= rubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= rubberDelta(offset.y, view.height);
    }
    setContentPosition(position);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::lateUpdate() {
    if (!content) return;
    // Unscaled time keeps scrolling alive while game time is slowed or paused.
    const float dt = engine().time().unscaledDeltaTime();
    if (dt <= 0) return;
    Vector2 offset = calculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = component(velocity_, axis);
            if (movementType == MovementType::Elastic && component(offset, axis) != 0) {
                float& p = component(position, axis);
                p = smoothDamp(p, p + component(offset, axis), v, elasticity, dt);
                // Decay alone would hardly ever reach zero, so speeds below 1 unit per second
                // count as rest.
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second: 1000 falls to 135 at
                // 0.135, whatever the frame rate.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                component(position, axis) += v * dt;
            } else {
                v = 0;
            }
        }
        // The new position is not applied yet, so the pending move is passed in for the check.
        if (movementType == MovementType::Clamped) position += calculateOffset(position - content->anchoredPosition);
        setContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vector2 fresh = (content->anchoredPosition - previousPosition_) / dt;
        // Blending evens out jerky input: a 0.02 second frame contributes 20 percent of the new
        // speed.
        velocity_ = Vector2::lerp(velocity_, fresh, dt * 10);
    }
    // Also updated outside drags, so a drag's first measurement does not include earlier movement.
    previousPosition_ = content->anchoredPosition;
}

float ScrollRect::normalized(int axis) const {
    const Rect view = viewBounds(), bounds = contentBounds();
    const float range = component(bounds.size(), axis) - component(view.size(), axis);
    const float shown = component(view.min(), axis) - component(bounds.min(), axis);
    // Content that fits has no range to divide by, so the answer is one end or the other.
    if (range <= 0) return shown > 0.001f ? 1.0f : 0.0f;
    return shown / range;
}

void ScrollRect::setNormalized(int axis, float value) {
    if (!content) return;
    const Rect view = viewBounds(), bounds = contentBounds();
    const float range = component(bounds.size(), axis) - component(view.size(), axis);
    const float shown = component(view.min(), axis) - component(bounds.min(), axis);
    // With a range of 200 and 50 hidden below, a value of 0.5 wants 100 hidden, so the content
    // moves down by 50.
    const float change = value * range - shown;
    Vector2 position = content->anchoredPosition;
    component(position, axis) -= change;
    // Setting a position from code moves the content on both allowed and fixed axes.
    if (position != content->anchoredPosition) {
        content->anchoredPosition = position;
        onValueChanged.invoke();
    }
    // Leftover speed would otherwise carry the content away from the position just set.
    velocity_ = {};
}

float ScrollRect::horizontalNormalizedPosition() const { return normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return normalized(1); }
void ScrollRect::setHorizontalNormalizedPosition(float value) { setNormalized(0, value); }
void ScrollRect::setVerticalNormalizedPosition(float value) { setNormalized(1, value); }

}  // namespace engine
