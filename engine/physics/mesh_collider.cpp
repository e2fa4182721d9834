/*
 * Stores a mesh collider's settings, reports each change through geometryChanged, and describes
 * the resulting shape on request.
 */
#include "engine/physics/mesh_collider.h"

namespace engine {

void MeshCollider::setMesh(std::string contentPath) {
    mesh_ = std::move(contentPath);
    geometryChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    geometryChanged();
}

void MeshCollider::setMeshData(std::shared_ptr<const MeshData> data) {
    meshData_ = std::move(data);
    geometryChanged();
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = convex_ ? ColliderGeometry::Kind::ConvexMesh : ColliderGeometry::Kind::TriangleMesh;
    g.mesh = meshData_;
    // Left empty when direct data exists, so the description carries one source and not two.
    g.meshPath = meshData_ ? std::string() : mesh_;
    return g;
}

}  // namespace engine
