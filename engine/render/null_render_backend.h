#pragma once
// A backend that draws nothing: it counts what it would draw and keeps the last frame's draw
// order (materials per camera) for tests. readPixels gives a frame filled with the first
// camera's background colour.

#include "engine/render/render_backend.h"

#include <string>
#include <vector>

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    std::string name() const override { return "null"; }
    void render(const RenderFrame& frame) override;
    bool readPixels(Image& out) override;
    RenderStats stats() const override { return stats_; }

    struct RecordedDraw {
        const Material* material;
        int queue;
        float depth;
    };
    // Draws of the last frame, per camera, in order.
    const std::vector<std::vector<RecordedDraw>>& lastDraws() const { return lastDraws_; }
    int framesRendered() const { return frames_; }

private:
    RenderStats stats_;
    std::vector<std::vector<RecordedDraw>> lastDraws_;
    int width_ = 0, height_ = 0;
    Color background_;
    int frames_ = 0;
};

}  // namespace engine
