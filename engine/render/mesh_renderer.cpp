/*
 * Turns the mesh of the neighbouring MeshFilter into draws, one per non-empty submesh. The mesh is
 * looked up afresh on each call, so a swapped mesh or filter needs no notification here.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
    auto filter = getComponent<MeshFilter>();
    return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    // Without a mesh the box is a point at the object's position.
    if (!m) return {transform().position(), {}};
    return transformBounds(m->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::collectDraws(DrawCollector& out) const {
    const Mesh* m = mesh();
    if (!m || m->data().vertexCount() == 0) return;
    const Matrix4x4& model = transform().localToWorldMatrix();
    Bounds world = transformBounds(m->bounds(), model);
    for (int i = 0; i < m->subMeshCount(); ++i) {
        if (m->data().submeshes[size_t(i)].empty()) continue;
        const Material* material = nullptr;
        if (!sharedMaterials.empty()) {
            // With two slots and four submeshes the slots used are 0, 1, 1, 1. An unset slot
            // passes a null material on.
            const auto& slot = sharedMaterials[std::min(size_t(i), sharedMaterials.size() - 1)];
            if (slot.isSet()) material = slot.get();
        }
        out.addMesh(*m, i, model, material, castShadows, receiveShadows, world);
    }
}

}  // namespace engine
