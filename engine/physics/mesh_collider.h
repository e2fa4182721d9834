#pragma once
// A collider made from mesh data: its convex hull when `convex` is set, otherwise the triangles
// themselves (static colliders and kinematic bodies only; under a moving body the hull is used).
// The data comes from setMeshData or from the ".mesh" file at the content path `mesh`.

#include "engine/physics/collider.h"

#include <memory>
#include <string>

namespace engine {

class MeshCollider : public Collider {
public:
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string contentPath);
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Data given directly wins over the content path (it is not part of a copy made by
    // instantiate, which keeps only the fields).
    const std::shared_ptr<const MeshData>& meshData() const { return meshData_; }
    void setMeshData(std::shared_ptr<const MeshData> data);

    ColliderGeometry geometry() const override;

private:
    friend void registerPhysicsTypes(TypeRegistry&);
    std::string mesh_;
    bool convex_ = false;
    std::shared_ptr<const MeshData> meshData_;
};

}  // namespace engine
