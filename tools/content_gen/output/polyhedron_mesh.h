#pragma once
// Turns convex solids into engine meshes: fan-triangulated faces, smooth normals on curved
// surfaces, planar UVs and vertex colours.

#include "tools/content_gen/geometry/part.h"

#include "engine/render/mesh_data.h"

namespace content {

engine::Vector3 toEngine(const Vec3& v);

struct FaceStyle {
    engine::Color surface = engine::Color::white();
    engine::Color cut = engine::Color::white();
    bool hasSides = false;
    engine::Color sides[6];  // surface colour by facing axis: +x, -x, +y, -y, +z, -z
    const NormalField* normal = nullptr;  // smooth normals for Surface faces, or flat
    bool includeCut = true;               // false: leave out faces that are never seen
    double uvScale = 1.0;                 // UV units per world unit
};

// Appends the faces of `solid`, moved by -origin, into submesh `submesh` of `mesh`.
void appendSolid(engine::MeshData& mesh, const ConvexPolyhedron& solid, const FaceStyle& style, const Vec3& origin,
                 size_t submesh = 0);

// The whole model as seen from outside (hidden faces left out).
engine::MeshData modelMesh(const PartModel& model, const Vec3& origin = Vec3(0));
// One shard: surface faces in its part's colour, broken faces in the inside colour.
engine::MeshData shardMesh(const PartModel& model, const ConvexPolyhedron& solid, int part, const Vec3& origin);

}  // namespace content
