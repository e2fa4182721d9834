#pragma once
// Geometry for renderers, loaded by content path:
//   "models/duck.mesh"    a mesh file (format in mesh_data.h)
//   "builtin:cube"        1 x 1 x 1, centred
//   "builtin:sphere"      diameter 1
//   "builtin:cylinder"    diameter 1, height 2
//   "builtin:plane"       10 x 10 in XZ, facing up
//   "builtin:quad"        1 x 1 in XY, facing -Z (towards a camera looking along +Z)
// A mesh changed at run time (setData) is uploaded again by the renderer.

#include "engine/core/asset.h"
#include "engine/render/mesh_data.h"

#include <memory>
#include <string>

namespace engine {

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(MeshData data);

    const MeshData& data() const { return data_; }
    void setData(MeshData data);
    const Bounds& bounds() const { return bounds_; }
    int subMeshCount() const { return int(data_.submeshes.size()); }
    uint32_t version() const { return version_; }

    // "builtin:..." meshes; null for unknown names.
    static std::shared_ptr<Mesh> builtin(const std::string& name);

private:
    MeshData data_;
    Bounds bounds_;
    uint32_t version_ = 1;
};

MeshData makeCubeMesh();
MeshData makeSphereMesh(int longitudes = 32, int latitudes = 16);
MeshData makeCylinderMesh(int segments = 32);
MeshData makePlaneMesh(int divisions = 10);
MeshData makeQuadMesh();

// Loads by content path as described above; null and `error` on failure.
std::shared_ptr<Mesh> loadMeshAsset(const std::string& contentRoot, const std::string& path, std::string& error);

}  // namespace engine
