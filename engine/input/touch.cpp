/*
 * Maps touch phases to names and back through one table, whose order must match the TouchPhase
 * values.
 */
#include "engine/input/touch.h"

#include <strings.h>

namespace engine {

namespace {
constexpr const char* kPhaseNames[] = {"began", "moved", "stationary", "ended", "canceled"};
}

const char* touchPhaseName(TouchPhase phase) { return kPhaseNames[int(phase)]; }

bool parseTouchPhase(const char* text, TouchPhase& out) {
    for (int i = 0; i < 5; ++i) {
        if (strcasecmp(text, kPhaseNames[i]) == 0) {
            out = TouchPhase(i);
            return true;
        }
    }
    // `out` keeps its old value here.
    return false;
}

}  // namespace engine
