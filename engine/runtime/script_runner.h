#pragma once
// Runs an automation script against the engine, frame by frame. The run loop calls
// betweenFrames() before every frame: it finishes steps whose time is up and runs instant steps
// (dump, load_scene, zero waits); steps that take frames then act in beginFrame (touches go to
// the touch sink, so add the runner before the input system). A step that names a missing
// object stops the script with failed() and a message naming the step.

#include "engine/core/engine_system.h"
#include "engine/runtime/script.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;

class ScriptRunner : public EngineSystem {
public:
    // The screen point of a world position (the main camera's projection), if it is on screen.
    using WorldToScreen = std::function<std::optional<Vector2>(const Vector3&)>;

    // Where type_text delivers its text (UTF-8), as the keyboard would.
    using TextSink = std::function<void(const std::string&)>;

    ScriptRunner(Engine& engine, std::vector<ScriptStep> steps, TouchSink touches);

    void setTouchSink(TouchSink touches) { touches_ = std::move(touches); }
    void setTextSink(TextSink text) { text_ = std::move(text); }
    void setWorldToScreen(WorldToScreen projection) { worldToScreen_ = std::move(projection); }
    // Where tap_object aims: the centre of the object's "screen_rect" (added to its dump entry
    // by UI components), else the projection of its world position.
    std::optional<Vector2> screenPointOf(const SceneObject& object) const;

    void betweenFrames();
    void beginFrame() override;

    bool finished() const { return failed() || next_ >= steps_.size(); }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    // Index of the step running now (steps().size() when done).
    size_t currentStep() const { return next_; }
    const std::vector<ScriptStep>& steps() const { return steps_; }

private:
    bool isOver(const ScriptStep& step) const;
    // Runs an instant step or prepares one that takes frames; false when it takes frames.
    bool startStep(ScriptStep& step);
    void emit(ScriptedTouchPhase phase, Vector2 position);
    size_t requestsUnderWay() const;
    void awaitRequests(const ScriptStep& step);
    // The object's screen point into `point`, or the step fails naming the object.
    void aimAt(const ScriptStep& step, const std::string& path, Vector2& point);
    void fail(const ScriptStep& step, const std::string& what);

    Engine& engine_;
    std::vector<ScriptStep> steps_;
    TouchSink touches_;
    TextSink text_;
    WorldToScreen worldToScreen_;
    size_t next_ = 0;
    bool running_ = false;     // steps_[next_] has started and takes frames
    int64_t startFrame_ = 0;   // first frame of the running step
    double startTime_ = 0;     // game time before that frame
    std::chrono::steady_clock::time_point waitStarted_;  // real time a wait_requests began
    std::string failure_;
};

}  // namespace engine
