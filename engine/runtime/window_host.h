#pragma once
// The run loop's host over a window (the null window when headless): window events into input,
// the screen size into engine::Screen and the device facts, frame pacing, presenting and
// screenshots. The runtime opens the window and installs input and rendering on it.

#include "engine/runtime/run_loop.h"

#include <chrono>
#include <memory>

namespace engine {

class Engine;
class Input;
class Window;

class WindowHost : public RunHost {
public:
    // `fixedFrameTime` > 0: every frame simulates that many seconds and nothing waits;
    // 0: real time, paced by Engine::targetFrameRate(). `input` may be null.
    WindowHost(Engine& engine, std::unique_ptr<Window> window, Input* input, float fixedFrameTime);
    ~WindowHost() override;

    bool processEvents() override;
    float nextFrameTime() override;
    void present() override;
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

    Window& window() { return *window_; }
    // engine::Screen and the device facts follow the window's drawable size and density.
    void syncScreens();

private:
    Engine& engine_;
    std::unique_ptr<Window> window_;
    Input* input_;
    float fixedFrameTime_;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace engine
