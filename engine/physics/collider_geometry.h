#pragma once
// The shape a collider asks for, in its object's local space (before the object's scale).

#include "engine/core/math.h"
#include "engine/render/mesh_data.h"

#include <memory>
#include <string>

namespace engine {

struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    // Capsule axis: 0 X, 1 Y, 2 Z.
    int direction = 1;
    // Mesh kinds: the data itself, or a content path of a ".mesh" file.
    std::shared_ptr<const MeshData> mesh;
    std::string meshPath;

    bool operator==(const ColliderGeometry& other) const = default;
};

}  // namespace engine
