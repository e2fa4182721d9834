/*
 * Turns each frame's touches into press, move and release steps and sends them to handlers found
 * from the frontmost UI element under the finger. Each tracked finger has one PointerEventData in
 * pointers_, which carries the pressed and dragged objects from step to step until the finger
 * lifts. raycastAll is the hit test shared by presses, releases and the queries for game code.
 * Enabling the component registers it with UiSystem, where `current` looks it up.
 */
#include "engine/ui/event_system.h"

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"

namespace engine {

EventSystem::EventSystem() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

EventSystem* EventSystem::current(const Engine& engine) {
    auto* ui = UiSystem::of(engine);
    return ui ? ui->eventSystem() : nullptr;
}

void EventSystem::onEnable() {
    if (auto* ui = UiSystem::of(engine())) ui->addEventSystem(*this);
}

// Forgets presses under way without sending onPointerUp or onEndDrag. A finger still down after
// enabling again counts as first seen late and presses nothing.
void EventSystem::onDisable() {
    if (auto* ui = UiSystem::of(engine())) ui->removeEventSystem(*this);
    pointers_.clear();
}

void EventSystem::setSelectedGameObject(const Ref<SceneObject>& object) {
    if (selected_ == object && selected_.isSet() == object.isSet()) return;
    Ref<SceneObject> previous = selected_;
    // Stored before the callbacks run, so a handler that asks for the selection during onDeselect
    // already gets the new object.
    selected_ = object;
    if (previous) sendToHandlers<SelectHandler>(previous.get(), [](SelectHandler& h) { h.onDeselect(); });
    if (selected_) sendToHandlers<SelectHandler>(selected_.get(), [](SelectHandler& h) { h.onSelect(); });
}

std::vector<RaycastResult> EventSystem::raycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    auto* ui = UiSystem::of(engine());
    if (!ui) return hits;
    auto elements = collectElements(ui->canvases());
    // Elements come in draw order, so walking backwards yields the frontmost first; press and
    // release rely on that when they take hits.front().
    for (int i = static_cast<int>(elements.size()) - 1; i >= 0; --i) {
        const UiElementVisit& v = elements[static_cast<size_t>(i)];
        if (!v.graphic->raycastTarget || !v.blocksRaycasts) continue;
        RectTransform* rt = v.graphic->rectTransform();
        if (!rt || v.root->renderMode == RenderMode::WorldSpace) continue;
        Vector2 p = v.root->screenToCanvas(screenPoint);
        if (v.clipped && !v.clip.contains(p)) continue;
        // The clip area is tested in canvas space, but the rectangle in the element's own space,
        // so rotated and scaled elements are hit by their real shape.
        Vector3 local = v.toCanvas.inverse().multiplyPoint3x4({p.x, p.y, 0});
        if (!rt->rect().contains({local.x, local.y})) continue;
        RaycastResult hit;
        hit.gameObject = v.graphic->gameObjectRef();
        hit.graphic = v.graphic->self<Graphic>();
        hit.sortingOrder = v.sortingOrder;
        hit.depth = i;
        hits.push_back(std::move(hit));
    }
    return hits;
}

bool EventSystem::isPointerOverUi(Vector2 screenPoint) const { return !raycastAll(screenPoint).empty(); }

// Tests the finger's latest position; a finger that is not tracked, such as one already lifted,
// gives false.
bool EventSystem::isPointerOverUi(int fingerId) const {
    auto it = pointers_.find(fingerId);
    return it != pointers_.end() && isPointerOverUi(it->second.position);
}

void EventSystem::process(const std::vector<Touch>& touches) {
    for (const Touch& touch : touches) {
        auto found = pointers_.find(touch.fingerId);
        // Began replaces an entry left under the same finger id, so nothing of an earlier press
        // carries over.
        if (touch.phase == TouchPhase::Began || found == pointers_.end()) {
            PointerEventData data;
            data.pointerId = touch.fingerId;
            data.position = data.pressPosition = touch.position;
            found = pointers_.insert_or_assign(touch.fingerId, data).first;
            // A finger first seen after it went down presses nothing.
            if (touch.phase == TouchPhase::Began) press(found->second);
        }
        PointerEventData& data = found->second;
        // Runs for Ended as well, before the release: a quick flick whose whole movement arrives
        // with the last touch still becomes a drag and not a click.
        if (touch.phase != TouchPhase::Began) {
            data.delta = touch.deltaPosition;
            data.position = touch.position;
            move(data);
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            release(data, touch.phase == TouchPhase::Canceled);
            pointers_.erase(touch.fingerId);
        }
    }
}

void EventSystem::press(PointerEventData& data) {
    auto hits = raycastAll(data.position);
    SceneObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
    data.rawPressed = hit ? hit->self() : Ref<SceneObject>();
    // A pointer-down handler further up wins over a nearer object that handles clicks only; the
    // click handler is just the fallback.
    SceneObject* pressed = findHandlerObject<PointerDownHandler>(hit);
    if (!pressed) pressed = findHandlerObject<PointerClickHandler>(hit);
    // Pressing anything but the selected control clears the selection; a selectable that
    // accepts the press selects itself in its onPointerDown.
    SceneObject* selectable = findHandlerObject<SelectHandler>(hit);
    if (selected_.get() != selectable) setSelectedGameObject({});
    data.pressed = pressed ? pressed->self() : Ref<SceneObject>();
    data.eligibleForClick = true;
    if (pressed) sendToHandlers<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.onPointerDown(data); });
    // Looked up after onPointerDown has run, so that callback does not see the drag target yet.
    SceneObject* dragged = findHandlerObject<DragHandler>(hit);
    data.dragged = dragged ? dragged->self() : Ref<SceneObject>();
    data.dragging = false;
}

void EventSystem::move(PointerEventData& data) {
    // The distance is measured from the press point, so slow movement adds up. With the default
    // threshold of 10, a finger 6 across and 8 down is exactly 10 away and starts the drag.
    if (data.dragged && !data.dragging &&
        (data.position - data.pressPosition).magnitude() >= static_cast<float>(pixelDragThreshold)) {
        // A drag that another control handles ends the press without a click.
        if (data.pressed && data.pressed.get() != data.dragged.get()) {
            // The pressed control gets its onPointerUp now, because release skips it once
            // `pressed` is cleared.
            sendToHandlers<PointerUpHandler>(data.pressed.get(), [&](PointerUpHandler& h) { h.onPointerUp(data); });
            data.pressed.reset();
            data.rawPressed.reset();
        }
        // Needed apart from the reset above: an object that handles both press and drag stays
        // pressed for its onPointerUp, but must not get a click.
        data.eligibleForClick = false;
        data.dragging = true;
        sendToHandlers<DragHandler>(data.dragged.get(), [&](DragHandler& h) { h.onBeginDrag(data); });
    }
    if (data.dragging && data.dragged)
        sendToHandlers<DragHandler>(data.dragged.get(), [&](DragHandler& h) { h.onDrag(data); });
}

void EventSystem::release(PointerEventData& data, bool canceled) {
    if (data.pressed) {
        sendToHandlers<PointerUpHandler>(data.pressed.get(), [&](PointerUpHandler& h) { h.onPointerUp(data); });
        // Hit-tests after onPointerUp, so changes made to the UI there count. The click handlers
        // are compared rather than the elements hit, so the finger may end on another child of the
        // same control.
        auto hits = raycastAll(data.position);
        SceneObject* under = findHandlerObject<PointerClickHandler>(hits.empty() ? nullptr : hits.front().gameObject.get());
        if (!canceled && data.eligibleForClick && under == data.pressed.get())
            sendToHandlers<PointerClickHandler>(under, [&](PointerClickHandler& h) { h.onPointerClick(data); });
    }
    if (data.dragging && data.dragged)
        sendToHandlers<DragHandler>(data.dragged.get(), [&](DragHandler& h) { h.onEndDrag(data); });
    data.pressed.reset();
    data.dragged.reset();
    data.dragging = false;
}

}  // namespace engine
