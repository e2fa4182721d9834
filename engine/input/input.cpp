/*
 * Collects device and scripted events as they arrive and turns them into per-frame state in
 * beginFrame(). The handlers only queue, so what components read stays fixed for the whole frame.
 * Pointer events feed the touch tracker, and mouse events are also kept apart for the button and
 * position queries.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

std::shared_ptr<Input> Input::install(Engine& engine) {
    auto input = std::make_shared<Input>(engine);
    // The same instance is both the service that of() finds and the system.
    engine.setService<Input>(input);
    engine.addSystem(input);
    return input;
}

Input* Input::of(const Engine& engine) { return engine.service<Input>(); }

void Input::handle(const PointerEvent& event) {
    if (event.source == PointerSource::Mouse) pendingMouse_.push_back(event);
    tracker_.queue(event);
}

void Input::handle(const KeyEvent& event) { pendingKeys_.push_back(event); }

void Input::handle(const TextEvent& event) { pendingText_ += event.text; }

void Input::pushTouch(int fingerId, TouchPhase phase, Vector2 position) {
    PointerEvent event;
    event.source = PointerSource::Script;
    event.device = fingerId;
    event.position = position;
    switch (phase) {
        case TouchPhase::Began: event.action = PointerAction::Down; break;
        case TouchPhase::Moved: event.action = PointerAction::Move; break;
        // Stationary needs no event: the tracker gives an untouched finger that phase by itself.
        case TouchPhase::Stationary: return;
        case TouchPhase::Ended: event.action = PointerAction::Up; break;
        case TouchPhase::Canceled: event.action = PointerAction::Cancel; break;
    }
    tracker_.queue(event);
}

void Input::beginFrame() {
    // Unscaled time keeps touch timing independent of the time scale.
    tracker_.beginFrame(engine_.time().unscaledTime());

    mousePressedThisFrame_ = mouseReleasedThisFrame_ = false;
    for (const auto& e : pendingMouse_) {
        mousePosition_ = e.position;
        if (e.action == PointerAction::Down) {
            // Only a change from up to down counts as a press, and the flag then sticks. A click
            // within one frame therefore sets both flags and leaves mouseDown_ false.
            mousePressedThisFrame_ = !mouseDown_ || mousePressedThisFrame_;
            mouseDown_ = true;
        } else if (e.action == PointerAction::Up || e.action == PointerAction::Cancel) {
            mouseReleasedThisFrame_ = mouseDown_ || mouseReleasedThisFrame_;
            mouseDown_ = false;
        }
    }
    pendingMouse_.clear();

    pressedThisFrame_.clear();
    releasedThisFrame_.clear();
    for (const auto& k : pendingKeys_) {
        if (k.pressed) {
            // A key tapped within one frame lands in both the pressed and the released set, though
            // held_ no longer contains it.
            if (!k.repeat && !held_.count(k.key)) pressedThisFrame_.insert(k.key);
            if (k.repeat && (k.key == Key::Backspace || k.key == Key::Delete || k.key == Key::Left || k.key == Key::Right))
                pressedThisFrame_.insert(k.key);  // editing keys repeat while held
            held_.insert(k.key);
        } else {
            if (held_.erase(k.key)) releasedThisFrame_.insert(k.key);
        }
    }
    pendingKeys_.clear();
    text_ = std::move(pendingText_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    pendingText_.clear();
}

}  // namespace engine
