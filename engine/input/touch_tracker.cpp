/*
 * Keeps one record per finger, keyed by source and device, and rebuilds the published touch list
 * from these records in beginFrame(). apply() steps a record through its phases or refuses an
 * event that must wait, and beginFrame() carries refused events over to the next frame.
 * cancelAll() only queues events, so cancellations take the same path.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
bool finished(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
}  // namespace

TouchTracker::Active* TouchTracker::find(PointerSource source, int64_t device) {
    for (auto& a : active_)
        if (a.source == source && a.device == device) return &a;
    return nullptr;
}

int TouchTracker::freeFingerId(PointerSource source, int64_t device) const {
    auto used = [this](int id) {
        return std::any_of(active_.begin(), active_.end(), [id](const Active& a) { return a.touch.fingerId == id; });
    };
    // Scripts name their fingers; devices get the lowest free id (the mouse is usually 0).
    if (source == PointerSource::Script && device >= 0 && !used(int(device))) return int(device);
    // With ids 0 and 2 in use this gives 1. A scripted finger whose id is taken or negative also
    // ends up here.
    int id = 0;
    while (used(id)) ++id;
    return id;
}

bool TouchTracker::apply(const PointerEvent& event, double now) {
    Active* a = find(event.source, event.device);
    switch (event.action) {
        case PointerAction::Down: {
            if (a && finished(a->touch.phase)) return false;  // released this frame: press again next frame
            if (a) {
                // A second Down for a finger already down acts as a move, but not in its Began
                // frame, whose phase must stay visible.
                if (a->touch.phase == TouchPhase::Began) return false;
                a->touch.position = event.position;
                a->touch.phase = TouchPhase::Moved;
                return true;
            }
            Active created{event.source, event.device, {}, event.position, now};
            created.touch.fingerId = freeFingerId(event.source, event.device);
            created.touch.phase = TouchPhase::Began;
            created.touch.position = event.position;
            active_.push_back(created);
            return true;
        }
        case PointerAction::Move:
            if (!a) return true;  // hover: no touch
            if (a->touch.phase == TouchPhase::Began || finished(a->touch.phase)) return false;
            // An event at the same position changes nothing, so the finger can still report
            // Stationary.
            if (!(a->touch.position == event.position)) {
                a->touch.position = event.position;
                a->touch.phase = TouchPhase::Moved;
            }
            return true;
        case PointerAction::Up:
        case PointerAction::Cancel:
            // No such touch: the event counts as handled and is dropped.
            if (!a) return true;
            if (a->touch.phase == TouchPhase::Began || finished(a->touch.phase)) return false;
            // A cancel keeps the last known position.
            if (event.action == PointerAction::Up) a->touch.position = event.position;
            a->touch.phase = event.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
    }
    return true;
}

void TouchTracker::beginFrame(double now) {
    // Finished touches were published last frame. They go before any event is applied, so a
    // waiting Down from the same device can start a new touch.
    active_.erase(std::remove_if(active_.begin(), active_.end(), [](const Active& a) { return finished(a.touch.phase); }),
                  active_.end());
    for (auto& a : active_) {
        a.previous = a.touch.position;
        a.touch.phase = TouchPhase::Stationary;
    }

    // Once one event of a finger waits, its later events wait too (their order matters).
    std::deque<PointerEvent> waiting;
    std::vector<std::pair<PointerSource, int64_t>> blocked;
    auto isBlocked = [&blocked](const PointerEvent& e) {
        return std::find(blocked.begin(), blocked.end(), std::make_pair(e.source, e.device)) != blocked.end();
    };
    for (const auto& event : pending_) {
        // Down, Move and Up queued together: the first frame applies Down and holds back the other
        // two; the second applies both and reports Ended at the release position; the third drops
        // the touch.
        if (isBlocked(event) || !apply(event, now)) {
            waiting.push_back(event);
            if (!isBlocked(event)) blocked.emplace_back(event.source, event.device);
        }
    }
    pending_ = std::move(waiting);

    touches_.clear();
    for (auto& a : active_) {
        if (a.touch.phase == TouchPhase::Began) {
            a.touch.deltaPosition = {};
            a.touch.deltaTime = 0;
            a.lastChange = now;
        } else {
            // Measured from the position at frame start, so several moves add up: 10 to 14 to 20
            // gives 10.
            a.touch.deltaPosition = a.touch.position - a.previous;
            if (!(a.touch.deltaPosition == Vector2{})) {
                // A finger at rest keeps the deltaTime of its last move, and its next move reports
                // the whole pause.
                a.touch.deltaTime = float(now - a.lastChange);
                a.lastChange = now;
            }
        }
        touches_.push_back(a.touch);
    }
}

void TouchTracker::cancelAll() {
    for (auto& a : active_) {
        if (finished(a.touch.phase)) continue;
        PointerEvent cancel;
        cancel.source = a.source;
        cancel.device = a.device;
        cancel.action = PointerAction::Cancel;
        cancel.position = a.touch.position;
        // Goes behind events already queued, so those are applied first.
        pending_.push_back(cancel);
    }
}

}  // namespace engine
