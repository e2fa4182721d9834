#pragma once
// The input service: touches, the mouse, keys and typed text for the current frame.
//
//   engine::Input* input = runtime.input();          // engine::Runtime installs it; the window
//                                                    // feeds it device events
//   input->pushTouch(0, engine::TouchPhase::Began, {360, 200});   // scripts and tests
//   ...
//   if (auto* in = engine::Input::of(engine))        // in components
//       for (const engine::Touch& t : in->touches()) { ... }
//
// Positions are pixels with the origin at the bottom-left. The mouse's left button acts as a
// touch (the first one, finger id 0, when no other finger is down). Events queued during a
// frame take effect at the start of the next one.

#include "engine/core/engine_system.h"
#include "engine/input/input_event.h"
#include "engine/input/touch.h"
#include "engine/input/touch_tracker.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class Engine;

class Input : public EngineSystem {
public:
    explicit Input(Engine& engine) : engine_(engine) {}

    // Creates the service, registers it with the engine and adds it as a system.
    static std::shared_ptr<Input> install(Engine& engine);
    // The engine's input service, or null when none is installed.
    static Input* of(const Engine& engine);

    // Device events (the window's event pump).
    void handle(const PointerEvent& event);
    void handle(const KeyEvent& event);
    void handle(const TextEvent& event);
    // Scripted touch: the finger gets exactly this id while it is down. Stationary only keeps
    // an existing touch; the other phases press, move, release or cancel it.
    void pushTouch(int fingerId, TouchPhase phase, Vector2 position);
    // Ends every touch with Canceled (window focus lost).
    void cancelTouches() { tracker_.cancelAll(); }

    int touchCount() const { return int(touches().size()); }
    const Touch& getTouch(int index) const { return touches().at(size_t(index)); }
    const std::vector<Touch>& touches() const { return captured_ ? kNoTouches : tracker_.touches(); }

    // While captured (a full-screen overlay over the game) the game sees no touch and no mouse
    // button; the overlay reads the touches through capturedTouches().
    void setCaptured(bool captured) { captured_ = captured; }
    bool captured() const { return captured_; }
    const std::vector<Touch>& capturedTouches() const { return tracker_.touches(); }

    Vector2 mousePosition() const { return mousePosition_; }
    // Button 0 is the left button (the only one that drives a touch).
    bool getMouseButton(int button) const { return !captured_ && button == 0 && mouseDown_; }
    bool getMouseButtonDown(int button) const { return !captured_ && button == 0 && mousePressedThisFrame_; }
    bool getMouseButtonUp(int button) const { return !captured_ && button == 0 && mouseReleasedThisFrame_; }

    bool getKey(Key key) const { return held_.count(key) > 0; }
    bool getKeyDown(Key key) const { return pressedThisFrame_.count(key) > 0; }
    bool getKeyUp(Key key) const { return releasedThisFrame_.count(key) > 0; }
    // Text typed since the previous frame (UTF-8).
    const std::string& inputString() const { return text_; }

    void beginFrame() override;

private:
    Engine& engine_;
    TouchTracker tracker_;
    std::vector<KeyEvent> pendingKeys_;
    std::string pendingText_;
    std::vector<PointerEvent> pendingMouse_;
    std::set<Key> held_, pressedThisFrame_, releasedThisFrame_;
    std::string text_;
    Vector2 mousePosition_{};
    bool mouseDown_ = false;
    bool mousePressedThisFrame_ = false;
    bool mouseReleasedThisFrame_ = false;
    bool captured_ = false;
    static inline const std::vector<Touch> kNoTouches;
};

}  // namespace engine
