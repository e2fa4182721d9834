#pragma once
// One finger on the screen as the game sees it during a frame.

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Pixels, origin bottom-left.
    Vector2 position{};
    // Movement since the previous frame in pixels (zero in the Began frame).
    Vector2 deltaPosition{};
    // Seconds since the touch last changed position (zero in the Began frame).
    float deltaTime = 0;
};

const char* touchPhaseName(TouchPhase phase);
// "began", "moved", ... (case-insensitive); false for anything else.
bool parseTouchPhase(const char* text, TouchPhase& out);

}  // namespace engine
