/*
 * Stands in for a real renderer by recording each frame's numbers and draw order. render()
 * replaces what the previous frame left, except the frame count, and readPixels() then builds its
 * image from the size and background kept there.
 */
#include "engine/render/null_render_backend.h"

#include "engine/render/mesh.h"

namespace engine {

void NullRenderBackend::render(const RenderFrame& frame) {
    ++frames_;
    stats_ = {};
    stats_.cameras = int(frame.cameras.size());
    lastDraws_.clear();
    width_ = frame.width;
    height_ = frame.height;
    background_ = frame.cameras.empty() ? Color::black() : frame.cameras.front().background;
    for (const auto& camera : frame.cameras) {
        auto& list = lastDraws_.emplace_back();
        for (const auto& d : camera.draws) {
            list.push_back({d.material, d.queue, d.depth});
            ++stats_.drawCalls;
            // Three indices make a triangle, so 36 indices count as 12. Shadow casters below add
            // draw calls but no triangles.
            stats_.triangles += int((d.mesh ? d.mesh->data().submeshes[size_t(d.submesh)].size() : d.vertexCount) / 3);
        }
        stats_.shadowDrawCalls += int(camera.shadow.casters.size());
        stats_.drawCalls += int(camera.shadow.casters.size());
    }
}

bool NullRenderBackend::readPixels(Image& out) {
    // Also the result before the first render(), as the size starts at zero.
    if (width_ <= 0 || height_ <= 0) return false;
    out = Image(width_, height_);
    // Adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return uint8_t(clamp01(v) * 255.0f + 0.5f); };
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = byte(background_.r);
        out.rgba[i + 1] = byte(background_.g);
        out.rgba[i + 2] = byte(background_.b);
        out.rgba[i + 3] = 255;
    }
    return true;
}

}  // namespace engine
