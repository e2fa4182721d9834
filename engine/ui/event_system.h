#pragma once
// The event system: turns touches into pointer events on UI elements, keeps the currently
// selected object (the control just pressed), and answers which UI elements lie under a
// screen point.
//
// Per finger: on Began the frontmost element under the finger is hit; the first pointer-down
// handler from it upwards gets onPointerDown and becomes the pressed object; a press selects
// the pressed selectable (or clears the selection). Moving the finger further than
// `pixelDragThreshold` starts a drag on the first drag handler from the hit element upwards
// (a scroll view around a button), which cancels the click. On Ended the pressed object gets
// onPointerUp, and onPointerClick when the finger is still over it and no drag happened.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "engine/ui/pointer_events.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<SceneObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;
    int depth = 0;  // draw position; higher is in front
    std::string name() const { return gameObject.isSet() ? gameObject->name() : std::string(); }
};

class EventSystem : public Component {
public:
    EventSystem();

    int pixelDragThreshold = 10;

    // The engine's event system (the last enabled one), or null.
    static EventSystem* current(const Engine& engine);

    Ref<SceneObject> currentSelectedGameObject() const { return selected_; }
    void setSelectedGameObject(const Ref<SceneObject>& object);

    // Every hit-testable UI element under the screen point, front to back.
    std::vector<RaycastResult> raycastAll(Vector2 screenPoint) const;
    // True when some UI element that blocks hits lies under the screen point (for game code
    // that ignores touches on the UI).
    bool isPointerOverUi(Vector2 screenPoint) const;
    // True while the finger's press started on the UI.
    bool isPointerOverUi(int fingerId) const;

    // Feeds one frame of touches (called by UiSystem::beginFrame).
    void process(const std::vector<Touch>& touches);

    void onEnable() override;
    void onDisable() override;

private:
    void press(PointerEventData& data);
    void release(PointerEventData& data, bool canceled);
    void move(PointerEventData& data);

    Ref<SceneObject> selected_;
    std::map<int, PointerEventData> pointers_;
};

}  // namespace engine
