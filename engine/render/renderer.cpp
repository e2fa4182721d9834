/*
 * Holds what drawn components share: turning their geometry into DrawItems, giving a renderer its
 * own material copies, and listing it in the RenderRegistry while enabled. DrawCollector appends
 * to vectors owned by its caller and keeps one bounds entry for each item it adds.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/render_registry.h"

#include <cmath>

namespace engine {

Bounds transformBounds(const Bounds& local, const Matrix4x4& m) {
    Bounds b;
    b.center = m.multiplyPoint3x4(local.center);
    // Absolute values give the half size of the box around the turned box. With extents (1, 1, 0)
    // turned 45 degrees about z, x becomes 0.71 + 0.71 = 1.41. Matrices are indexed column first.
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m.m[0][row]) * local.extents.x + std::fabs(m.m[1][row]) * local.extents.y +
                         std::fabs(m.m[2][row]) * local.extents.z;
    return b;
}

void DrawCollector::addMesh(const Mesh& mesh, int submesh, const Matrix4x4& model, const Material* material,
                            bool castShadows, bool receiveShadows, const Bounds& worldBounds) {
    DrawItem d;
    d.mesh = &mesh;
    d.submesh = submesh;
    d.model = model;
    d.material = material ? material : &fallback_;
    d.queue = d.material->renderQueue();
    d.castShadows = castShadows;
    d.receiveShadows = receiveShadows;
    // Distance along the view direction, not straight-line distance; it is negative behind the
    // camera.
    d.depth = Vector3::dot(worldBounds.center - cameraPosition_, cameraForward());
    out_.push_back(d);
    bounds_.push_back(worldBounds);
}

void DrawCollector::addTriangles(const std::vector<DynamicVertex>& vertices, const Material* material,
                                 const Vector3& center, const Bounds& worldBounds) {
    if (vertices.empty()) return;
    DrawItem d;
    // Must be read before the insert below, while the size is still the index of this draw's first
    // vertex.
    d.firstVertex = uint32_t(dynamic_.size());
    d.vertexCount = uint32_t(vertices.size());
    d.material = material ? material : &fallback_;
    d.queue = d.material->renderQueue();
    d.castShadows = false;
    d.receiveShadows = false;
    d.depth = Vector3::dot(center - cameraPosition_, cameraForward());
    dynamic_.insert(dynamic_.end(), vertices.begin(), vertices.end());
    out_.push_back(d);
    bounds_.push_back(worldBounds);
}

Renderer::Renderer() {
    wantsUpdate_ = false;
    wantsFixedUpdate_ = false;
    wantsLateUpdate_ = false;
}

void Renderer::setSharedMaterial(const Ref<Material>& m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = m;
}

Ref<Material> Renderer::instanceFor(size_t slot) {
    if (slot >= sharedMaterials.size()) sharedMaterials.resize(slot + 1);
    if (ownInstances_.size() < sharedMaterials.size()) ownInstances_.resize(sharedMaterials.size());
    Ref<Material>& current = sharedMaterials[slot];
    // The slot itself holds the copy and ownInstances_ only remembers weakly which one it was.
    // After setSharedMaterial assigns another material the two differ, so the next access copies
    // again.
    if (current.isSet() && current.shared() == ownInstances_[slot].lock()) return current;
    auto copy = current.isSet() ? std::make_shared<Material>(*current) : Material::builtin("builtin:default");
    copy->setName((current.isSet() ? current->name() : std::string("Default")) + " (Instance)");
    current = Ref<Material>(copy);
    ownInstances_[slot] = copy;
    return current;
}

Ref<Material> Renderer::material() { return instanceFor(0); }

std::vector<Ref<Material>> Renderer::materials() {
    std::vector<Ref<Material>> out;
    // An empty list still yields one material, because instanceFor(0) grows it to one slot.
    for (size_t i = 0; i < std::max<size_t>(1, sharedMaterials.size()); ++i) out.push_back(instanceFor(i));
    return out;
}

// Adding skips a renderer already listed, so enabling twice does not draw it twice.
void Renderer::onEnable() { RenderRegistry::add(RenderRegistry::of(engine()).renderers, this); }
void Renderer::onDisable() { RenderRegistry::remove(RenderRegistry::of(engine()).renderers, this); }

}  // namespace engine
