/*
 * Appends screen-space triangles to an overlay list's one vertex array and keeps the batches that
 * divide it. An append first picks or opens a batch, then pushes its vertices, then raises that
 * batch's count, so batches stay contiguous ranges in draw order.
 */
#include "engine/render/render_frame.h"

namespace engine {

namespace {

OverlayBatch& batchFor(OverlayDrawList& list, const Texture* texture) {
    // Only the last batch can be extended, since joining an earlier one would change the blend
    // order; a clipped batch is closed to further appends.
    if (list.batches.empty() || list.batches.back().texture != texture || list.batches.back().clip) {
        OverlayBatch b;
        b.texture = texture;
        b.firstVertex = uint32_t(list.vertices.size());
        list.batches.push_back(b);
    }
    return list.batches.back();
}

}  // namespace

void OverlayDrawList::addTriangle(const OverlayVertex& a, const OverlayVertex& b, const OverlayVertex& c) {
    OverlayBatch& batch = batchFor(*this, nullptr);
    vertices.insert(vertices.end(), {a, b, c});
    batch.vertexCount += 3;
}

void OverlayDrawList::addQuad(const Texture* texture, Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax,
                              const Color& color) {
    OverlayBatch& batch = batchFor(*this, texture);
    const OverlayVertex corners[4] = {{min, uvMin, color},
                                      {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
                                      {max, uvMax, color},
                                      {{max.x, min.y}, {uvMax.x, uvMin.y}, color}};
    for (int i : {0, 1, 2, 0, 2, 3}) vertices.push_back(corners[i]);
    batch.vertexCount += 6;
}

}  // namespace engine
