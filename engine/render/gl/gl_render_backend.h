#pragma once
// The OpenGL 3.3 core / ES 3.0 render backend. It needs a current GL context (the SDL window
// makes one) and draws into its own multisampled target; present() shows the result in the
// context's default framebuffer.
//
// Per camera: the sun's shadow map (12-tap soft PCF), a gradient sky, then the ordered draws
// with wrapped diffuse light, hemispheric ambient, a touch of specular and sky reflection, a
// soft highlight roll-off and fog; then the overlay batches; then the multisample resolve.

#include "engine/render/render_backend.h"

#include <memory>
#include <string>

namespace engine {

// Mesa's llvmpipe and softpipe, SwiftShader and the like, by their GL_RENDERER string.
bool isSoftwareRasterizer(const std::string& glRenderer);

class GlRenderBackend : public RenderBackend {
public:
    // Null and `error` when the context cannot run the built-in programs.
    static std::unique_ptr<GlRenderBackend> create(int msaaSamples, std::string& error);
    ~GlRenderBackend() override;

    std::string name() const override;
    void render(const RenderFrame& frame) override;
    bool readPixels(Image& out) override;
    RenderStats stats() const override;
    void finish() override;
    // Copies the last frame into the default framebuffer of this size (before a swap).
    void present(int width, int height);
    // Releases every GL object; call while the context is still current.
    void releaseGl();

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
