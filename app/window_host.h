#pragma once
// The run loop's host over the engine's window (the null window under --headless): window
// events into input, the screen size into the engine and the device facts, frame pacing,
// presenting and screenshots. Scripted touches go into the input service.

#include "engine/platform/automation/game_session.h"
#include "engine/platform/automation/run_loop.h"

#include <chrono>
#include <memory>

namespace engine {
class Input;
class Window;
}  // namespace engine

namespace app {

class WindowHost : public engine::RunHost {
public:
    // Opens the window and installs input and rendering on the session's engine.
    static std::unique_ptr<WindowHost> install(engine::GameSession& session);
    ~WindowHost() override;

    bool processEvents() override;
    float nextFrameTime() override;
    void present() override;
    bool saveScreenshot(const std::filesystem::path& file, std::string& error) override;

private:
    WindowHost(engine::Engine& engine, bool fixedFrameTime);
    // engine::Screen and the device facts follow the window's drawable size and density.
    void syncScreens();

    engine::Engine& engine_;
    bool fixedFrameTime_;
    std::unique_ptr<engine::Window> window_;
    std::shared_ptr<engine::Input> input_;
    std::chrono::steady_clock::time_point lastFrame_{};
};

}  // namespace app
