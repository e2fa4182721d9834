#pragma once
// What the renderer asks of a graphics backend: draw a frame description and read the result
// back. Backends: OpenGL 3.3 / ES 3.0 (created by the SDL window, sdl_window.cpp) and the null
// twin (null_render_backend.h) for headless runs and tests.

#include "engine/render/image.h"
#include "engine/render/render_frame.h"

#include <string>

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string name() const = 0;
    virtual void render(const RenderFrame& frame) = 0;
    // The last rendered frame as RGBA rows top to bottom; false when there is nothing to read.
    virtual bool readPixels(Image& out) = 0;
    virtual RenderStats stats() const = 0;
    // Waits until everything submitted has been drawn (benchmarks time whole frames).
    virtual void finish() {}
};

}  // namespace engine
