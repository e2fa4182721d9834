#pragma once
// The touches a script produces, one record per finger and frame. The input module turns them
// into the game's touches (the app connects a sink to its scripted source).

#include "engine/core/math.h"

#include <functional>
#include <string_view>

namespace engine {

enum class ScriptedTouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct ScriptedTouch {
    int fingerId = 0;
    ScriptedTouchPhase phase = ScriptedTouchPhase::Began;
    Vector2 position{};  // pixels, origin bottom-left
};

using TouchSink = std::function<void(const ScriptedTouch&)>;

const char* scriptedTouchPhaseName(ScriptedTouchPhase phase);
// "began", "moved", "stationary", "ended", "canceled"; false for anything else.
bool parseScriptedTouchPhase(std::string_view text, ScriptedTouchPhase& out);

}  // namespace engine
