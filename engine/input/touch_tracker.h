#pragma once
// Turns a stream of pointer events into per-frame touches with phases.
//
// Each frame: touches that ended or were canceled last frame are dropped, the rest start as
// Stationary, then the queued events are applied in order. A touch is Began for exactly one
// frame and Ended/Canceled for exactly one frame, so a press and release within one frame are
// seen over two frames; movement after a press in the same frame is applied the next frame
// (the Began frame reports the press position and a zero delta).

#include "engine/input/input_event.h"
#include "engine/input/touch.h"

#include <deque>
#include <vector>

namespace engine {

class TouchTracker {
public:
    void queue(const PointerEvent& event) { pending_.push_back(event); }
    // Applies the queued events; `now` is the game clock in seconds (for Touch::deltaTime).
    void beginFrame(double now);
    // Ends every active touch with Canceled in the next frame (focus lost, scene reset).
    void cancelAll();
    const std::vector<Touch>& touches() const { return touches_; }
    bool hasPending() const { return !pending_.empty(); }

private:
    struct Active {
        PointerSource source;
        int64_t device;
        Touch touch;
        Vector2 previous;
        double lastChange = 0;
    };
    Active* find(PointerSource source, int64_t device);
    int freeFingerId(PointerSource source, int64_t device) const;
    // Applies one event; false when it has to wait for the next frame.
    bool apply(const PointerEvent& event, double now);

    std::vector<Active> active_;
    std::deque<PointerEvent> pending_;
    std::vector<Touch> touches_;
};

}  // namespace engine
