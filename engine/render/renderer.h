#pragma once
// Base of everything drawn in the world: mesh renderers, particle systems, trails.
//
// Materials: `sharedMaterials` are the assets as assigned (shared with every other user).
// `material()` gives this renderer its own copy on first access (so changing it changes only
// this renderer) and keeps returning that copy; `setMaterial` assigns without copying.

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"

#include <memory>
#include <vector>

namespace engine {

class Mesh;

// Collects one renderer's draws for one camera.
class DrawCollector {
public:
    DrawCollector(const Vector3& cameraPosition, const Quaternion& cameraRotation, std::vector<DynamicVertex>& dynamic,
                  std::vector<DrawItem>& out, const Material& fallback)
        : cameraPosition_(cameraPosition), cameraRotation_(cameraRotation), dynamic_(dynamic), out_(out), fallback_(fallback) {}

    const Vector3& cameraPosition() const { return cameraPosition_; }
    Vector3 cameraRight() const { return cameraRotation_ * Vector3::right(); }
    Vector3 cameraUp() const { return cameraRotation_ * Vector3::up(); }
    Vector3 cameraForward() const { return cameraRotation_ * Vector3::forward(); }

    void addMesh(const Mesh& mesh, int submesh, const Matrix4x4& model, const Material* material, bool castShadows,
                 bool receiveShadows, const Bounds& worldBounds);
    // Triangles in world space; `center` orders them among transparent draws.
    void addTriangles(const std::vector<DynamicVertex>& vertices, const Material* material, const Vector3& center,
                      const Bounds& worldBounds);

    // World bounds of each added item, parallel to the output list (for culling).
    std::vector<Bounds>& bounds() { return bounds_; }

private:
    Vector3 cameraPosition_;
    Quaternion cameraRotation_;
    std::vector<DynamicVertex>& dynamic_;
    std::vector<DrawItem>& out_;
    const Material& fallback_;
    std::vector<Bounds> bounds_;
};

class Renderer : public Component {
public:
    std::vector<Ref<Material>> sharedMaterials;
    bool castShadows = true;
    bool receiveShadows = true;

    Renderer();

    Ref<Material> sharedMaterial() const { return sharedMaterials.empty() ? Ref<Material>() : sharedMaterials[0]; }
    void setSharedMaterial(const Ref<Material>& m);
    // This renderer's own copy of its first material, made on first access.
    Ref<Material> material();
    void setMaterial(const Ref<Material>& m) { setSharedMaterial(m); }
    // Own copies of every material slot.
    std::vector<Ref<Material>> materials();

    // World-space bounds of what is drawn.
    virtual Bounds bounds() const = 0;
    virtual void collectDraws(DrawCollector& out) const = 0;

    void onEnable() override;
    void onDisable() override;

private:
    Ref<Material> instanceFor(size_t slot);
    std::vector<std::weak_ptr<Material>> ownInstances_;
};

// Axis-aligned bounds of `local` moved by `m`.
Bounds transformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
