/*
 * Runs value tweens as coroutines on the Lerper component. The three public calls share the
 * startTween template, which packs the arguments into a Tween and either finishes at once or hands
 * run to the host as a sequence. Each step of run reports a blended value, subtracts the frame
 * time and waits a frame, until finish delivers the exact end value and the completion callback.
 */
#include "foundation/lerper.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

#include <cmath>

namespace ShredderGame::Tools {
namespace {

// One running tween. `remaining` counts down by the frame time; `ease` follows
// ease' = sqrt(ease) * clamp01(remaining / time), which settles near the square of the
// remaining fraction: most of the way early, creeping into the end.
template <class T>
struct Tween {
    float time = 0;
    std::function<void(T)> onValueChanged;
    T end{};
    std::function<void()> onFinished;
    bool smooth = false;
    T start{};
    float remaining = 0;
    float ease = 1;
};

float blend(float a, float b, float t) { return engine::lerp(a, b, t); }
engine::Vector3 blend(const engine::Vector3& a, const engine::Vector3& b, float t) { return engine::Vector3::lerp(a, b, t); }
engine::Quaternion blend(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
    return engine::Quaternion::lerp(a, b, t);
}

template <class T>
void finish(const Tween<T>& tween) {
    // The end value goes out before onFinished, so the completion callback finds the target
    // already in its final state.
    if (tween.onValueChanged) tween.onValueChanged(tween.end);
    if (tween.onFinished) tween.onFinished();
}

// t is the fraction of the way still to go: blend(end, start, t) gives `start` at 1.
template <class T>
engine::Sequence run(Tween<T> tween, const engine::Time* clock) {
    for (;;) {
        // The test is below zero, not at zero. A linear one-second tween with 0.25 s frames
        // reports t = 1, 0.75, 0.5, 0.25 and 0, then finishes on the sixth step, which delivers
        // the end value again.
        if (tween.remaining < 0) {
            finish(tween);
            co_return;
        }
        const float t = tween.smooth ? tween.ease : tween.remaining / tween.time;
        if (tween.onValueChanged) tween.onValueChanged(blend(tween.end, tween.start, t));
        tween.remaining -= clock->deltaTime();
        // With the same frames the eased fractions are 1, 0.75, sqrt(0.75) * 0.5 = 0.43 and
        // sqrt(0.43) * 0.25 = 0.16.
        tween.ease = engine::lerp(0.0f, std::sqrt(tween.ease), tween.remaining / tween.time);
        co_await engine::nextFrame();
    }
}

template <class T>
void startTween(T start, T end, float time, std::function<void(T)> onValueChanged, std::function<void()> onFinished,
                bool smooth) {
    Tween<T> tween;
    tween.time = time;
    tween.onValueChanged = std::move(onValueChanged);
    tween.end = end;
    tween.onFinished = std::move(onFinished);
    tween.smooth = smooth;
    tween.start = start;
    tween.remaining = time;
    tween.ease = 1;
    // This comes before the host lookup, so an instant tween finishes even without a host, and run
    // never divides by a zero time.
    if (time <= 0) {
        finish(tween);
        return;
    }
    Lerper* host = Lerper::instance ? Lerper::instance.get() : nullptr;
    if (!host) {
        engine::log::error("Lerper: a tween was started without a host; it does not run");
        return;
    }
    // run takes the tween by value, so the values and callbacks live in the coroutine's frame
    // after this call returns.
    host->startSequence(run(std::move(tween), &host->engine().time()));
}

}  // namespace

void Lerper::LerpFloat(float start, float end, float time, std::function<void(float)> onValueChanged,
                       std::function<void()> onFinished, bool smooth) {
    startTween(start, end, time, std::move(onValueChanged), std::move(onFinished), smooth);
}

void Lerper::LerpVector3(engine::Vector3 start, engine::Vector3 end, float time,
                         std::function<void(engine::Vector3)> onValueChanged, std::function<void()> onFinished,
                         bool smooth) {
    startTween(start, end, time, std::move(onValueChanged), std::move(onFinished), smooth);
}

void Lerper::LerpQuaternion(engine::Quaternion start, engine::Quaternion end, float time,
                            std::function<void(engine::Quaternion)> onValueChanged, std::function<void()> onFinished,
                            bool smooth) {
    startTween(start, end, time, std::move(onValueChanged), std::move(onFinished), smooth);
}

}  // namespace ShredderGame::Tools
