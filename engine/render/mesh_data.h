#pragma once
// Mesh data shared by the content generator and the renderer: triangles with positions,
// normals, UVs and vertex colours, split into submeshes (one material each).
//
// File format (little-endian), extension ".mesh":
//   char[8] "SHMESH1\0"; uint32 vertexCount; uint32 submeshCount; uint32 flags (bit0 colours);
//   vertexCount x {float px,py,pz, nx,ny,nz, u,v}; if colours: vertexCount x {float r,g,b,a};
//   submeshCount x {uint32 indexCount; indexCount x uint32}.

#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }
    void encapsulate(const Vector3& p);
    bool contains(const Vector3& p) const;
    static Bounds fromMinMax(const Vector3& min, const Vector3& max);
};

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;  // empty, or one per vertex
    std::vector<std::vector<uint32_t>> submeshes;  // triangle index lists

    size_t vertexCount() const { return positions.size(); }
    Bounds bounds() const;
    // Appends another mesh's vertices and triangles into submesh `submesh` (created if needed).
    void append(const MeshData& other, const Matrix4x4& transform, size_t submesh = 0);
    // Recomputes smooth normals from the triangles.
    void recalculateNormals();
    // Checks sizes and index ranges; empty when valid.
    std::string validate() const;
};

bool saveMesh(const MeshData& mesh, const std::string& path, std::string* error = nullptr);
bool loadMesh(const std::string& path, MeshData& mesh, std::string* error = nullptr);

}  // namespace engine
