#pragma once
// Turns the engine's enabled cameras, renderers, lights and render settings into a
// RenderFrame: culling by layer and view, draw ordering by render queue, and the shadow view
// of the sun fitted to what each camera shows.

#include "engine/render/render_frame.h"

namespace engine {

class Engine;

constexpr int kShadowMapSize = 2048;

// Side of the shadow map for a frame: the full size, or with the savings about one shadow
// texel per pixel along the frame's longer side (a power of two from 512 up to the full size).
int shadowMapSize(int width, int height, bool savings);

void buildFrame(Engine& engine, RenderFrame& frame);

// Opaque queues (<= 2500) by queue, then material, then front to back; transparent queues by
// queue, then back to front. Stable.
void sortDraws(std::vector<DrawItem>& draws);

}  // namespace engine
