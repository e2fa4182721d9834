#pragma once
// Device-neutral input events. Platform code (the SDL window) and scripts translate what they
// receive into these; engine::Input turns them into per-frame touches, keys and text.

#include "engine/core/math.h"

#include <cstdint>
#include <string>

namespace engine {

enum class PointerSource { Mouse, Touch, Script };
enum class PointerAction { Down, Move, Up, Cancel };

struct PointerEvent {
    PointerSource source = PointerSource::Mouse;
    PointerAction action = PointerAction::Down;
    // Device identity of the finger (SDL finger id, or the scripted finger id); 0 for the mouse.
    int64_t device = 0;
    // Pixels, origin bottom-left.
    Vector2 position{};
};

// Keys the engine and the UI care about; everything else arrives as text.
enum class Key { Unknown, Escape, Backspace, Delete, Return, Tab, Left, Right, Up, Down, Home, End, Space, F3 };

struct KeyEvent {
    Key key = Key::Unknown;
    bool pressed = true;
    bool repeat = false;
};

// UTF-8 text typed by the user (already composed by the platform's input method).
struct TextEvent {
    std::string text;
};

}  // namespace engine
