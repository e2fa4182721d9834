/*
 * Converts convex solids to triangle meshes. appendSolid does the work face by face, with a
 * FaceStyle that says how to colour and shade; modelMesh and shardMesh build that style from a
 * part and differ in whether cut faces are drawn. Vertices are not shared between faces, because
 * normals, UVs and colours can change at an edge.
 */
#include "tools/content_gen/output/polyhedron_mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace content {

engine::Vector3 toEngine(const Vec3& v) { return {float(v.x), float(v.y), float(v.z)}; }

namespace {

// Smooth normals further than this from the flat face would bend the shading across a crease.
const double kSmoothLimit = std::cos(40.0 * 3.14159265358979 / 180);

// Projects along the largest component of the normal, so the texture is stretched least. Ties go
// to x, then y.
engine::Vector2 planarUv(const Vec3& p, const Vec3& n, double scale) {
    Vec3 a = glm::abs(n);
    if (a.x >= a.y && a.x >= a.z) return {float(p.z * scale), float(p.y * scale)};
    if (a.y >= a.z) return {float(p.x * scale), float(p.z * scale)};
    return {float(p.x * scale), float(p.y * scale)};
}

// The axis a face points along, or -1 for slanted faces (bevels keep the part's own colour).
int facingAxis(const Vec3& n) {
    Vec3 a = glm::abs(n);
    // A normal must lie within about 26 degrees of an axis to count. A 45 degree bevel has
    // components of 0.71 and gives -1.
    if (std::max({a.x, a.y, a.z}) < 0.9) return -1;
    if (a.x >= a.y && a.x >= a.z) return n.x >= 0 ? 0 : 1;
    if (a.y >= a.z) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

engine::Color surfaceColor(const FaceStyle& style, const Vec3& n) {
    int axis = style.hasSides ? facingAxis(n) : -1;
    return axis >= 0 ? style.sides[axis] : style.surface;
}

FaceStyle styleOf(const PartModel& model, const Part& part) {
    FaceStyle style;
    style.surface = model.palette[size_t(part.color)].color;
    style.cut = model.palette[size_t(part.innerColor)].color;
    // Only a pointer is kept, so the part must outlive the style.
    style.normal = &part.normal;
    for (int k = 0; k < 6; ++k) {
        // A negative side colour means "not set" and falls back to the part's colour. One set side
        // is enough to turn side colouring on.
        int c = part.sideColors[k] >= 0 ? part.sideColors[k] : part.color;
        style.sides[k] = model.palette[size_t(c)].color;
        style.hasSides = style.hasSides || part.sideColors[k] >= 0;
    }
    return style;
}

}  // namespace

void appendSolid(engine::MeshData& mesh, const ConvexPolyhedron& solid, const FaceStyle& style, const Vec3& origin,
                 size_t submesh) {
    if (mesh.submeshes.size() <= submesh) mesh.submeshes.resize(submesh + 1);
    // Colours must stay parallel to positions. Vertices already in the mesh without a colour are
    // filled with white first, or the new colours would land on the wrong vertices.
    if (mesh.colors.size() < mesh.positions.size()) mesh.colors.resize(mesh.positions.size(), engine::Color::white());
    for (const auto& face : solid.faces()) {
        bool cut = face.kind == FaceKind::Cut;
        if (cut && !style.includeCut) continue;
        const Vec3& fn = face.plane.normal;
        // Taken before the loop adds vertices, so it is the index of this face's first corner.
        const uint32_t base = uint32_t(mesh.positions.size());
        for (const auto& p : face.loop) {
            Vec3 n = fn;
            // Either the pointer or the field it points to may be empty; both mean flat shading.
            // Cut faces are flat in any case.
            if (!cut && style.normal && *style.normal) {
                Vec3 smooth = (*style.normal)(p, fn);
                // A smooth normal 30 degrees off the face is used, one 60 degrees off is dropped
                // for the flat one.
                if (glm::dot(smooth, fn) > kSmoothLimit) n = smooth;
            }
            mesh.positions.push_back(toEngine(p - origin));
            mesh.normals.push_back(toEngine(n));
            // UVs use the unshifted point, so the pattern runs on unbroken across shards with
            // different origins.
            mesh.uvs.push_back(planarUv(p, fn, style.uvScale));
            mesh.colors.push_back(cut ? style.cut : surfaceColor(style, fn));
        }
        // A fan is enough because faces are convex: five corners give (0,1,2), (0,2,3), (0,3,4).
        // Fewer than three give nothing.
        for (uint32_t i = 1; i + 1 < face.loop.size(); ++i) {
            mesh.submeshes[submesh].push_back(base);
            mesh.submeshes[submesh].push_back(base + i);
            mesh.submeshes[submesh].push_back(base + i + 1);
        }
    }
}

engine::MeshData modelMesh(const PartModel& model, const Vec3& origin) {
    engine::MeshData mesh;
    for (const auto& part : model.parts) {
        FaceStyle style = styleOf(model, part);
        style.includeCut = false;
        appendSolid(mesh, part.solid, style, origin);
    }
    return mesh;
}

// includeCut keeps its default of true, so the broken faces that modelMesh leaves out appear here.
// `part` is the index of the part the shard came from and supplies its colours and normals.
engine::MeshData shardMesh(const PartModel& model, const ConvexPolyhedron& solid, int part, const Vec3& origin) {
    engine::MeshData mesh;
    FaceStyle style = styleOf(model, model.parts[size_t(part)]);
    appendSolid(mesh, solid, style, origin);
    return mesh;
}

}  // namespace content
