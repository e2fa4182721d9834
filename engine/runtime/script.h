#pragma once
// Automation scripts: a JSON array of steps run in order, one finishing before the next starts.
// The format is documented in docs/automation.md.

#include "engine/core/math.h"
#include "engine/runtime/scripted_touch.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScriptStep {
    enum class Kind { WaitFrames, WaitSeconds, WaitRequests, Touch, Tap, Drag, TapObject, TypeText, LoadScene, Dump };
    Kind kind = Kind::WaitFrames;
    int frames = 0;             // wait_frames, drag
    float seconds = 0;          // wait_seconds; wait_requests: the longest real wait
    ScriptedTouchPhase phase{}; // touch
    Vector2 from{}, to{};       // touch and tap use `from`
    std::string name;           // tap_object path, type_text text, load_scene name, dump file
    std::string fromObject, toObject;  // drag: object paths aimed at when the step starts, instead of from/to
    // "step 3 (tap_object \"Canvas/Menu/Play\")" for messages.
    std::string label;
};

// The steps, or nothing with `error` naming the step ("$[2]: ...").
std::optional<std::vector<ScriptStep>> parseScript(std::string_view text, std::string& error);
std::optional<std::vector<ScriptStep>> loadScript(const std::filesystem::path& file, std::string& error);

}  // namespace engine
