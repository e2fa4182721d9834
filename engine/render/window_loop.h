#pragma once
// The frame loop of a windowed (or headless) run:
//
//   engine::LoopOptions loop;
//   loop.maxFrames = 120;                  // -1: until quit
//   loop.fixedFrameTime = 1.0f / 60;       // headless runs; 0 measures real time
//   loop.screenshotPath = "last.png";      // written after the last frame
//   loop.beforeFrame = [&](int64_t frame) { return script.step(); };   // false ends the run
//   int frames = engine::runWindowLoop(engine, *window, loop);
//
// Each frame: window events -> input, engine::Screen follows the window, beforeFrame,
// Engine::frame, present. Pacing follows Engine::targetFrameRate() when it is set (vsync
// limits it further). The run ends when the window is closed (Escape twice counts), the
// engine quits, beforeFrame returns false or maxFrames is reached.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Engine;
class Window;

struct LoopOptions {
    int64_t maxFrames = -1;
    float fixedFrameTime = 0;
    std::string screenshotPath;
    std::function<bool(int64_t frame)> beforeFrame;
};

// Returns the number of frames run; a failed screenshot is logged.
int64_t runWindowLoop(Engine& engine, Window& window, const LoopOptions& options);

}  // namespace engine
