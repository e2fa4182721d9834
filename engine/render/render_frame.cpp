/*
 * Turns overlay quads into triangles, grouping consecutive ones that share a texture into one
 * batch.
 */
#include "engine/render/render_frame.h"

namespace engine {

void OverlayDrawList::addQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                              const Color& color) {
    // A clipped batch is never extended, since its rectangle would cut the new quad too.
    if (batches.empty() || batches.back().texture != texture || batches.back().clip) {
        OverlayBatch b;
        b.texture = texture;
        b.firstVertex = uint32_t(vertices.size());
        batches.push_back(b);
    }
    const OverlayVertex corners[4] = {{min, uvMin, color},
                                      {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
                                      {max, uvMax, color},
                                      {{max.x, min.y}, {uvMax.x, uvMin.y}, color}};
    // Both triangles share the min to max diagonal; two mergeable quads give one batch of 12
    // vertices.
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
    batches.back().vertexCount += 6;
}

}  // namespace engine
