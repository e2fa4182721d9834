#pragma once
// Pointer events the event system sends to UI components. A component takes part by also
// deriving from the handler interfaces it needs; the event system finds the first active,
// enabled handler on the element under the pointer or its ancestors.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;             // finger id
    Vector2 position{};            // pixels, origin bottom-left
    Vector2 delta{};               // movement since the previous frame, pixels
    Vector2 pressPosition{};
    Ref<SceneObject> pressed;      // receiver of down/up/click (the pressed control)
    Ref<SceneObject> rawPressed;   // element that was hit on the press
    Ref<SceneObject> dragged;      // receiver of drag events
    bool dragging = false;
    bool eligibleForClick = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
    virtual void onDrag(PointerEventData& event) = 0;
    virtual void onEndDrag(PointerEventData& event) = 0;
};

class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() {}
    virtual void onDeselect() {}
};

// The first object, from `object` up through its ancestors, with an active and enabled
// component implementing Handler; null when there is none.
template <class Handler>
SceneObject* findHandlerObject(SceneObject* object, Handler** handler = nullptr) {
    for (SceneObject* o = object; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) {
                if (handler) *handler = h;
                return o;
            }
        }
    }
    return nullptr;
}

// Calls `fn` on every active, enabled Handler component of the object.
template <class Handler, class Fn>
void sendToHandlers(SceneObject* object, Fn&& fn) {
    if (!object || !object->activeInHierarchy()) return;
    auto components = object->components();
    for (const auto& c : components) {
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c.get())) fn(*h);
    }
}

}  // namespace engine
