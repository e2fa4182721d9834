/*
 * Converts touch phases to and from their script names through one table indexed by the enum's
 * value, so the names must keep the order of ScriptedTouchPhase.
 */
#include "engine/runtime/scripted_touch.h"

namespace engine {
namespace {

constexpr const char* kNames[] = {"began", "moved", "stationary", "ended", "canceled"};

}  // namespace

const char* scriptedTouchPhaseName(ScriptedTouchPhase phase) { return kNames[int(phase)]; }

bool parseScriptedTouchPhase(std::string_view text, ScriptedTouchPhase& out) {
    for (int i = 0; i < 5; ++i) {
        if (text == kNames[i]) {
            out = ScriptedTouchPhase(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
