/*
 * Each frame turns the engine's scene into a RenderFrame, attaches the overlay filled beforehand
 * and passes both to the backend.
 */
#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/render/frame_builder.h"

namespace engine {

RenderSystem::RenderSystem(Engine& engine, std::shared_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

std::shared_ptr<RenderSystem> RenderSystem::install(Engine& engine, std::shared_ptr<RenderBackend> backend) {
    auto system = std::make_shared<RenderSystem>(engine, std::move(backend));
    // One shared object registered twice: as a service so of() finds it, as a system so the engine
    // runs it.
    engine.setService<RenderSystem>(system);
    engine.addSystem(system);
    return system;
}

RenderSystem* RenderSystem::of(const Engine& engine) { return engine.service<RenderSystem>(); }

void RenderSystem::render() {
    frame_.savings = savings_;
    buildFrame(engine_, frame_);
    frame_.overlay = &overlay_;
    backend_->render(frame_);
    // lastFrame() still exposes frame_ after this, so it must not keep pointing at the emptied
    // overlay.
    frame_.overlay = nullptr;
    overlay_.clear();
}

bool RenderSystem::saveScreenshotPng(const std::string& path, std::string* error) {
    Image image;
    if (!backend_->readPixels(image)) {
        if (error) *error = "no rendered frame to save";
        return false;
    }
    return savePng(image, path, error);
}

}  // namespace engine
