/*
 * Drives a window on behalf of the run loop. Polled events go to the input, and the window's size
 * and density are then republished to the engine. Time steps are measured between successive
 * nextFrameTime() calls through lastFrame_, unless a fixed step is set.
 */
#include "engine/runtime/window_host.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/device_info.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"

#include <algorithm>
#include <thread>

namespace engine {

WindowHost::WindowHost(Engine& engine, std::unique_ptr<Window> window, Input* input, float fixedFrameTime)
    : engine_(engine), window_(std::move(window)), input_(input), fixedFrameTime_(fixedFrameTime) {}

WindowHost::~WindowHost() = default;

bool WindowHost::processEvents() {
    window_->pollEvents(input_);
    // After the poll, so a resize it handled is published in the same pass.
    syncScreens();
    return !window_->closeRequested();
}

void WindowHost::syncScreens() {
    window_->syncScreen(engine_);
    if (auto* device = engine_.service<DeviceInfo>()) {
        ScreenInfo screen;
        screen.width = window_->drawableWidth();
        screen.height = window_->drawableHeight();
        screen.dpi = window_->dpi();
        screen.safeArea = {0, 0, float(screen.width), float(screen.height)};  // desktop: no notch
        device->setScreen(screen);
    }
}

float WindowHost::nextFrameTime() {
    if (fixedFrameTime_ > 0) return fixedFrameTime_;
    using Clock = std::chrono::steady_clock;
    // Counted from the previous stamp, so work done since is absorbed: at 50 fps, 15 ms of work
    // leaves a 5 ms sleep, and a late frame doesn't wait.
    if (int fps = engine_.targetFrameRate(); fps > 0 && lastFrame_ != Clock::time_point{})
        std::this_thread::sleep_until(lastFrame_ + std::chrono::duration<double>(1.0 / fps));
    Clock::time_point now = Clock::now();
    // An epoch stamp means no earlier frame; subtracting it would give a huge first step.
    float dt = lastFrame_ == Clock::time_point{} ? HeadlessHost::kFrameTime
                                                 : std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    return std::max(dt, 0.0f);
}

void WindowHost::present() { window_->present(); }

bool WindowHost::saveScreenshot(const std::filesystem::path& file, std::string& error) {
    RenderSystem* renderer = RenderSystem::of(engine_);
    if (!renderer) {
        error = "no renderer";
        return false;
    }
    return renderer->saveScreenshotPng(file.string(), &error);
}

}  // namespace engine
