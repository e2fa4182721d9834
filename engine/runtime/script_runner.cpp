/*
 * Plays parsed steps as a small state machine over next_ and running_. betweenFrames starts steps
 * and moves past finished ones, while beginFrame sends the touch or text due in the current frame,
 * found by its distance from startFrame_. Object paths are resolved once, when their step starts,
 * and the point is stored in the step for its later frames. The first failure fills failure_,
 * after which neither method does anything more.
 */
#include "engine/runtime/script_runner.h"

#include "engine/core/dump.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/http_client.h"
#include "engine/runtime/state_dump.h"

#include <algorithm>
#include <chrono>
#include <sstream>

namespace engine {
namespace {

// A "screen_rect" as [x, y, width, height] or {"x", "y", "width", "height"}: its centre.
std::optional<Vector2> rectCentre(const Json& rect) {
    float x, y, w, h;
    if (rect.is_array() && rect.size() == 4 && std::all_of(rect.begin(), rect.end(), [](auto& v) { return v.is_number(); })) {
        x = rect[0].get<float>(), y = rect[1].get<float>(), w = rect[2].get<float>(), h = rect[3].get<float>();
    } else if (rect.is_object() && rect.value("x", Json()).is_number() && rect.value("y", Json()).is_number() &&
               rect.value("width", Json()).is_number() && rect.value("height", Json()).is_number()) {
        x = rect["x"].get<float>(), y = rect["y"].get<float>(), w = rect["width"].get<float>(), h = rect["height"].get<float>();
    } else {
        return std::nullopt;
    }
    return Vector2{x + w * 0.5f, y + h * 0.5f};
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::vector<ScriptStep> steps, TouchSink touches)
    : engine_(engine), steps_(std::move(steps)), touches_(std::move(touches)) {}

std::optional<Vector2> ScriptRunner::screenPointOf(const SceneObject& object) const {
    Json described = Json::object();
    // The entry writes into `described`, so the rectangle a component adds can be read back from
    // there.
    DumpEntry entry{described};
    for (const auto& component : object.components())
        if (!component->isDestroyed()) component->describeForDump(entry);
    // A rectangle of the wrong shape falls through to the projection below.
    if (described.contains("screen_rect"))
        if (auto centre = rectCentre(described["screen_rect"])) return centre;
    if (worldToScreen_) return worldToScreen_(object.transform().position());
    return std::nullopt;
}

// When this fails `point` is left as it was, so callers rely on failed() and not on the point.
void ScriptRunner::aimAt(const ScriptStep& step, const std::string& path, Vector2& point) {
    Ref<SceneObject> object = engine_.find(path);
    if (!object) {
        fail(step, "no object \"" + path + "\" in the loaded scenes");
    } else if (!object->activeInHierarchy()) {
        fail(step, "object \"" + path + "\" is not active");
    } else if (auto found = screenPointOf(*object)) {
        point = *found;
    } else {
        fail(step, "object \"" + path + "\" has no point on the screen");
    }
}

// The text is never empty, which failed() depends on. next_ stays put, so currentStep() still
// gives the step that failed.
void ScriptRunner::fail(const ScriptStep& step, const std::string& what) {
    failure_ = "Script " + step.label + ": " + what;
    log::error(failure_);
}

bool ScriptRunner::isOver(const ScriptStep& step) const {
    // A step started at frame count 10 has startFrame_ 11, so this is 0 before its first frame and
    // 1 once the count reaches 11.
    const int64_t framesDone = engine_.time().frameCount() - startFrame_ + 1;
    switch (step.kind) {
        case ScriptStep::Kind::Touch:
        case ScriptStep::Kind::TypeText: return framesDone >= 1;
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::TapObject: return framesDone >= 2;
        case ScriptStep::Kind::Drag: return framesDone >= step.frames + 2;
        case ScriptStep::Kind::WaitFrames: return framesDone >= step.frames;
        // The small allowance keeps rounding in the game time from costing one more frame.
        case ScriptStep::Kind::WaitSeconds: return engine_.time().time() - startTime_ >= double(step.seconds) - 1e-6;
        case ScriptStep::Kind::WaitRequests: return requestsUnderWay() == 0;
        case ScriptStep::Kind::LoadScene:
        case ScriptStep::Kind::Dump: return true;
    }
    return true;
}

bool ScriptRunner::startStep(ScriptStep& step) {
    switch (step.kind) {
        case ScriptStep::Kind::WaitFrames: return step.frames == 0;
        case ScriptStep::Kind::WaitSeconds: return step.seconds <= 0;
        case ScriptStep::Kind::WaitRequests:
            waitStarted_ = std::chrono::steady_clock::now();
            return requestsUnderWay() == 0;
        case ScriptStep::Kind::Touch:
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::TypeText: return false;
        case ScriptStep::Kind::Drag:
            if (!step.fromObject.empty()) aimAt(step, step.fromObject, step.from);
            // The second lookup is skipped after a failure, as a second one would overwrite the
            // first message.
            if (!failed() && !step.toObject.empty()) aimAt(step, step.toObject, step.to);
            return false;
        case ScriptStep::Kind::TapObject: aimAt(step, step.name, step.from); return false;
        case ScriptStep::Kind::LoadScene: {
            std::error_code ec;
            // Looking for the file first separates a missing scene from one that fails to load.
            // With `ec` a file system error counts as missing instead of throwing.
            if (!std::filesystem::is_regular_file(engine_.contentRoot() / "scenes" / (step.name + ".json"), ec))
                fail(step, "no scene \"" + step.name + "\"");
            else if (!engine_.loadSceneNow(step.name))
                fail(step, "scene \"" + step.name + "\" could not be loaded");
            return true;
        }
        case ScriptStep::Kind::Dump: {
            std::string error;
            if (!writeStateDump(engine_, step.name, error)) fail(step, error);
            return true;
        }
    }
    return true;
}

// The loop lets one call run several instant steps: load_scene, dump, tap does the first two and
// starts the tap before the next frame.
void ScriptRunner::betweenFrames() {
    while (!finished()) {
        ScriptStep& step = steps_[next_];
        if (running_) {
            if (!isOver(step)) {
                if (step.kind == ScriptStep::Kind::WaitRequests) awaitRequests(step);
                return;
            }
            running_ = false;
            ++next_;
            continue;
        }
        bool instant = startStep(step);
        // This comes before `instant` is used, because a failed step may return either value and
        // must not be passed over.
        if (failed()) return;
        if (instant) {
            ++next_;
            continue;
        }
        running_ = true;
        // beginFrame measures from here and expects the count to have gone up by one when the
        // step's first frame begins.
        startFrame_ = engine_.time().frameCount() + 1;
        startTime_ = engine_.time().time();
        return;
    }
}

// Without an HTTP client the count is 0, and wait_requests ends at once.
size_t ScriptRunner::requestsUnderWay() const {
    const auto* http = engine_.service<HttpClient>();
    return http ? http->activeCount() : 0;
}

// Frames go on while the requests are under way; between two of them the runner sleeps on the
// requests' sockets instead of spinning, and gives up after the step's real-time limit.
void ScriptRunner::awaitRequests(const ScriptStep& step) {
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - waitStarted_;
    if (waited.count() > double(step.seconds)) {
        std::ostringstream limit;
        limit << step.seconds;
        fail(step, std::to_string(requestsUnderWay()) + " request(s) still under way after " + limit.str() + " s");
        return;
    }
    if (auto* http = engine_.service<HttpClient>()) http->waitForActivity(10);
}

// Scripted touches share finger 0, so a touch step with began and later ones with moved or ended
// act on the same finger.
void ScriptRunner::emit(ScriptedTouchPhase phase, Vector2 position) {
    if (touches_) touches_(ScriptedTouch{0, phase, position});
}

void ScriptRunner::beginFrame() {
    // running_ also guarantees that next_ is a valid index. failed() is tested too, since a wait
    // that runs out of time leaves running_ set.
    if (!running_ || failed()) return;
    const ScriptStep& step = steps_[next_];
    const int64_t offset = engine_.time().frameCount() - startFrame_;
    switch (step.kind) {
        case ScriptStep::Kind::Touch:
            if (offset == 0) emit(step.phase, step.from);
            break;
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::TapObject:
            if (offset == 0) emit(ScriptedTouchPhase::Began, step.from);
            else if (offset == 1) emit(ScriptedTouchPhase::Ended, step.from);
            break;
        case ScriptStep::Kind::Drag:
            // With frames 4, offset 0 presses at `from`, offsets 1 to 4 move by quarters until
            // `to` is reached, and offset 5 lifts there. That makes the frames + 2 isOver waits
            // for.
            if (offset == 0) emit(ScriptedTouchPhase::Began, step.from);
            else if (offset <= step.frames)
                emit(ScriptedTouchPhase::Moved, Vector2::lerp(step.from, step.to, float(offset) / float(step.frames)));
            else if (offset == step.frames + 1) emit(ScriptedTouchPhase::Ended, step.to);
            break;
        case ScriptStep::Kind::TypeText:
            if (offset == 0 && text_) text_(step.name);
            break;
        default: break;
    }
}

}  // namespace engine
