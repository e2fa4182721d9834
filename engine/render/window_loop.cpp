/*
 * Runs frames until a limit, a close or quit request, or a false return from the callback ends the
 * loop. Events are polled before the exit test, so a close request stops the run before another
 * frame starts. A screenshot, if asked for, is saved once after the loop, whichever way it ended.
 */
#include "engine/render/window_loop.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

int64_t runWindowLoop(Engine& engine, Window& window, const LoopOptions& options) {
    Input* input = Input::of(engine);
    auto last = Clock::now();
    int64_t frames = 0;
    while (options.maxFrames < 0 || frames < options.maxFrames) {
        window.pollEvents(input);
        if (window.closeRequested() || engine.quitRequested()) break;
        window.syncScreen(engine);
        if (options.beforeFrame && !options.beforeFrame(frames)) break;

        auto now = Clock::now();
        // The measured time runs from one frame's start to the next, so it includes the pacing
        // sleep.
        float dt = options.fixedFrameTime > 0 ? options.fixedFrameTime : std::chrono::duration<float>(now - last).count();
        last = now;
        engine.frame(dt);
        window.present();
        ++frames;

        if (engine.quitRequested()) break;

        int fps = engine.targetFrameRate();
        if (fps > 0 && options.fixedFrameTime <= 0 && !window.isHeadless()) {
            // Due time counts from the frame's start: at 50 fps, 15 ms of work leaves 5 ms of
            // sleep.
            auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
    }
    if (!options.screenshotPath.empty()) {
        std::string error;
        RenderSystem* renderer = RenderSystem::of(engine);
        if (!renderer) log::error("screenshot: no renderer is installed");
        else if (!renderer->saveScreenshotPng(options.screenshotPath, &error)) log::error("screenshot: " + error);
    }
    return frames;
}

}  // namespace engine
