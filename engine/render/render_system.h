#pragma once
// The renderer as an engine system: every frame's render() draws all enabled cameras through
// the render backend (GL from the window, or the null backend).
//
// engine::Runtime installs it on its window's backend with every display but Display::None.
//
//   engine::RenderSystem* renderer = engine::RenderSystem::of(runtime.engine());
//   renderer->saveScreenshotPng("shot.png");                        // the last frame
//
// UI code fills overlay() during layout(); it is drawn over every camera and then cleared.

#include "engine/core/engine_system.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_frame.h"

#include <memory>
#include <string>

namespace engine {

class Engine;

class RenderSystem : public EngineSystem {
public:
    RenderSystem(Engine& engine, std::shared_ptr<RenderBackend> backend);

    static std::shared_ptr<RenderSystem> install(Engine& engine, std::shared_ptr<RenderBackend> backend);
    // The installed system or null.
    static RenderSystem* of(const Engine& engine);

    RenderBackend& backend() { return *backend_; }
    OverlayDrawList& overlay() { return overlay_; }
    // The last frame's description and counts.
    const RenderFrame& lastFrame() const { return frame_; }
    RenderStats lastStats() const { return backend_->stats(); }

    bool readPixels(Image& out) { return backend_->readPixels(out); }
    bool saveScreenshotPng(const std::string& path, std::string* error = nullptr);

    // The render cost savings of RenderFrame::savings (on by default); benchmarks turn them off
    // to measure what they save.
    void setSavings(bool on) { savings_ = on; }
    bool savings() const { return savings_; }

    void render() override;

private:
    Engine& engine_;
    std::shared_ptr<RenderBackend> backend_;
    RenderFrame frame_;
    OverlayDrawList overlay_;
    bool savings_ = true;
};

}  // namespace engine
