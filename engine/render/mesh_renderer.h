#pragma once
// Draws the MeshFilter's mesh of its object: submesh i with material slot i (the last slot
// serves any further submeshes).

#include "engine/render/renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    void collectDraws(DrawCollector& out) const override;

private:
    const Mesh* mesh() const;
};

}  // namespace engine
