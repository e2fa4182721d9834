#pragma once
// The item tray at the bottom of the play screen and the touch throwing. The component sits on
// the tray's content container (the entries are its children) inside the scroll view named
// "Scroll View". The first touch picks an entry through its pick collider (layer
// "BreakableUI"), making a hidden copy of its item; a quick tap flings the copy upwards, a drag
// out of the tray shows it under the finger on the drag plane and throws it with the finger's
// last movement, and a slide along the tray discards it.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace ShredderGame {

class BreakableUI;

class TouchUI : public engine::Component {
public:
    static inline engine::Ref<TouchUI> instance;

    float forceMagnitude = 15;
    float moveSpeed = 0.5f;
    engine::Ref<engine::RectTransform> scrollRectTransform;
    engine::Ref<engine::ScrollRect> scrollRect;
    // Unset: the root canvas's rectangle above the tray.
    engine::Ref<engine::RectTransform> canvasRect;

    // Finger time over the tray below which a release over the tray is a tap.
    static constexpr float kTapSeconds = 0.2f;

    // Raised when the first touch begins, before anything is picked. A listener that sets
    // `blocked` (a dialog is open over the play screen) makes the tray ignore the touch.
    struct PickRequest {
        bool blocked = false;
    };
    static inline engine::Event<PickRequest&> PickRequested;

    TouchUI() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override;
    void start() override;
    void update() override;

    // Fills the tray with the current environment's entries for the level being started. Their
    // items are read over the following frames, one a frame in tray order, only those the level
    // offers; a pick of an item not read yet reads it at once.
    void Init(int level);
    // Slide the tray in (to y = 0) or out (to y = -2 x its height).
    void Show();
    void Hide();
    // Locks (greys, unpickable) or unlocks every entry; the lock images stay hidden.
    void ToggleSoftLock(bool locked);
    // Lets go of the entries' items (read again when thrown), for a level's teardown.
    void releaseItems();

    // Run state, for tests and the state dump.
    engine::Ref<engine::Rigidbody> heldCopy() const { return throwable; }
    float trayHeight() const { return size; }

private:
    void touchBegan(engine::Vector2 position);
    void touchMoved(engine::Vector2 position, engine::Vector2 movement);
    void touchEnded(engine::Vector2 position);
    void tapThrow(engine::Vector2 position);
    void throwWith(const engine::Vector3& v);
    void recordDragThrow();
    void slide(float from, float to);
    bool pickBlocked() const;
    void readNextItemTemplate();
    // True when the UI under the screen point includes the object named "Scroll View".
    bool isOverTray(engine::Vector2 position) const;
    // Where the ray from the main camera through the point meets the canvas plane (zero if never).
    engine::Vector3 dragPoint(engine::Vector2 position) const;

    float size = 0;
    engine::Vector3 startPos{};
    engine::Vector3 endPos{};
    engine::Ref<engine::Transform> destructibleUI;
    engine::Ref<engine::Rigidbody> throwable;
    engine::Ref<BreakableUI> breakable;
    float timeTouched = 0;
    int level_ = 0;
};

}  // namespace ShredderGame
