/*
 * Connects a window, the input service and the renderer to the engine and serves the run loop
 * through the RunHost methods. install() builds everything in dependency order and hooks up a
 * script if the session has one. After that, processEvents() feeds input and screen size,
 * nextFrameTime() paces the frame and present() shows it.
 */
#include "app/window_host.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/automation/script_runner.h"
#include "engine/platform/device_info.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <algorithm>
#include <thread>

namespace app {
namespace {

// Without a default case, compilers can warn when a new scripted phase is not handled here.
engine::TouchPhase toTouchPhase(engine::ScriptedTouchPhase phase) {
    switch (phase) {
        case engine::ScriptedTouchPhase::Began: return engine::TouchPhase::Began;
        case engine::ScriptedTouchPhase::Moved: return engine::TouchPhase::Moved;
        case engine::ScriptedTouchPhase::Stationary: return engine::TouchPhase::Stationary;
        case engine::ScriptedTouchPhase::Ended: return engine::TouchPhase::Ended;
        case engine::ScriptedTouchPhase::Canceled: return engine::TouchPhase::Canceled;
    }
    // Reached only by a value outside the enumerators; Canceled ends such a touch rather than
    // leaving it held.
    return engine::TouchPhase::Canceled;
}

}  // namespace

std::unique_ptr<WindowHost> WindowHost::install(engine::GameSession& session) {
    engine::Engine& engine = session.engine();
    const bool headless = session.options().headless;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<WindowHost> host(new WindowHost(engine, headless));
    engine::WindowOptions options;
    options.headless = headless;
    host->window_ = engine::createWindow(options);
    engine::log::info("Window: " + host->window_->description());
    host->input_ = engine::Input::install(engine);
    // Needs the window's render back end, so the window has to exist by now.
    engine::RenderSystem::install(engine, host->window_->renderBackend());

    if (engine::ScriptRunner* script = session.script()) {
        // The sink holds a plain pointer and does not keep the input service alive; no touch may
        // arrive after that service is gone.
        engine::Input* input = host->input_.get();
        script->setTouchSink([input](const engine::ScriptedTouch& t) {
            input->pushTouch(t.fingerId, toTouchPhase(t.phase), t.position);
        });
        script->setWorldToScreen([&engine](const engine::Vector3& world) -> std::optional<engine::Vector2> {
            // The main camera is looked up for each conversion, so a scripted position follows a
            // change of camera. Without one there is no screen point.
            engine::Camera* camera = engine::Camera::main(engine);
            if (!camera) return std::nullopt;
            engine::Vector3 point = camera->worldToScreenPoint(world);
            if (point.z <= 0) return std::nullopt;  // behind the camera
            return engine::Vector2{point.x, point.y};
        });
    }
    host->syncScreens();  // the first scene wakes with the real screen
    return host;
}

WindowHost::WindowHost(engine::Engine& engine, bool fixedFrameTime) : engine_(engine), fixedFrameTime_(fixedFrameTime) {}

// Defaulted here because destroying the unique_ptr needs the full Window type, which the header
// only forward-declares.
WindowHost::~WindowHost() = default;

bool WindowHost::processEvents() {
    window_->pollEvents(input_.get());
    // Follows the polling, so a resize just received already counts for this frame.
    syncScreens();
    return !window_->closeRequested();
}

void WindowHost::syncScreens() {
    window_->syncScreen(engine_);
    if (auto* device = engine_.service<engine::DeviceInfo>()) {
        engine::ScreenInfo screen;
        screen.width = window_->drawableWidth();
        screen.height = window_->drawableHeight();
        screen.dpi = window_->dpi();
        screen.safeArea = {0, 0, float(screen.width), float(screen.height)};  // desktop: no notch
        device->setScreen(screen);
    }
}

float WindowHost::nextFrameTime() {
    // Headless runs get the same step every frame and never sleep, so their timing does not depend
    // on the machine's speed.
    if (fixedFrameTime_) return engine::HeadlessHost::kFrameTime;
    using Clock = std::chrono::steady_clock;
    // Sleeps out the rest of the frame. At 50 fps the deadline is 20 ms after the last frame: 5 ms
    // of work leaves about 15 ms of sleep, while 30 ms of work passes straight through with dt
    // 0.03. A rate of 0 or less means no pacing here, and a default lastFrame_ marks the first
    // frame, which takes the fixed step.
    if (int fps = engine_.targetFrameRate(); fps > 0 && lastFrame_ != Clock::time_point{})
        std::this_thread::sleep_until(lastFrame_ + std::chrono::duration<double>(1.0 / fps));
    Clock::time_point now = Clock::now();
    float dt = lastFrame_ == Clock::time_point{} ? engine::HeadlessHost::kFrameTime
                                                 : std::chrono::duration<float>(now - lastFrame_).count();
    // Holds the time after the sleep, so a late frame shifts the next deadline instead of being
    // caught up.
    lastFrame_ = now;
    return std::max(dt, 0.0f);
}

void WindowHost::present() { window_->present(); }

bool WindowHost::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    engine::RenderSystem* renderer = engine::RenderSystem::of(engine_);
    if (!renderer) {
        error = "no renderer";
        return false;
    }
    return renderer->saveScreenshotPng(file.string(), &error);
}

}  // namespace app
