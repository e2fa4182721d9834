/*
 * Generates the built-in shapes and wraps mesh data, generated or loaded, with its bounds and a
 * version number. The generators lay out corners and leave the winding to addQuad and addTriangle,
 * which compare the triangle's own normal with the wanted outward direction and swap two corners
 * when they disagree. Corners can therefore be listed in either order. A generator must create
 * submesh 0 first, because both helpers append their indices to it.
 */
#include "engine/render/mesh.h"

#include <cmath>

namespace engine {

Mesh::Mesh(MeshData data) { setData(std::move(data)); }

void Mesh::setData(MeshData data) {
    data_ = std::move(data);
    bounds_ = data_.bounds();
    ++version_;
}

namespace {

// Adds a quad p0..p3 (in order around its edge) facing `normal`; the triangles wind clockwise
// seen from the side the normal points to.
void addQuad(MeshData& m, const Vector3 p[4], const Vector3& normal, const Vector2 uv[4]) {
    // Each quad gets its own four vertices, so neighbouring faces keep separate normals and a hard
    // edge.
    uint32_t base = uint32_t(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(p[i]);
        m.normals.push_back(normal);
        m.uvs.push_back(uv[i]);
    }
    bool facing = Vector3::dot(Vector3::cross(p[1] - p[0], p[2] - p[0]), normal) > 0;
    auto& tri = m.submeshes[0];
    if (facing) tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else tri.insert(tri.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
}

// Appends triangle (a, b, c) wound clockwise as seen from the side `outward` points to.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    const auto& p = m.positions;
    bool facing = Vector3::dot(Vector3::cross(p[b] - p[a], p[c] - p[a]), outward) >= 0;
    auto& tri = m.submeshes[0];
    if (facing) tri.insert(tri.end(), {a, b, c});
    else tri.insert(tri.end(), {a, c, b});
}

}  // namespace

MeshData makeCubeMesh() {
    MeshData m;
    m.submeshes.resize(1);
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vector3 n{}, u{}, v{};
            n[axis] = float(sign);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vector3 c = n * 0.5f;
            // The same u and v serve both signs, so seen from outside this order turns one way on
            // the positive face and the other on the negative; addQuad evens that out. For axis 0
            // and sign 1, c is (0.5, 0, 0) and the corners vary in y and z.
            const Vector3 p[4] = {c - u - v, c - u + v, c + u + v, c + u - v};
            addQuad(m, p, n, uv);
        }
    }
    return m;
}

// Both counts are divisors and must be above zero. Rows run from the top pole to the bottom one.
MeshData makeSphereMesh(int longitudes, int latitudes) {
    MeshData m;
    m.submeshes.resize(1);
    for (int lat = 0; lat <= latitudes; ++lat) {
        float theta = kPi * float(lat) / float(latitudes);
        // The last column repeats the first position with u = 1; sharing the vertices would run
        // the texture backwards across the final strip.
        for (int lon = 0; lon <= longitudes; ++lon) {
            float phi = 2 * kPi * float(lon) / float(longitudes);
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            m.positions.push_back(n * 0.5f);
            m.normals.push_back(n);
            m.uvs.push_back({float(lon) / float(longitudes), 1 - float(lat) / float(latitudes)});
        }
    }
    uint32_t row = uint32_t(longitudes + 1);
    for (int lat = 0; lat < latitudes; ++lat)
        for (int lon = 0; lon < longitudes; ++lon) {
            // b is one row below a. With 4 longitudes a row holds 5 vertices, so lat 1 and lon 2
            // give a = 7, b = 12, c = 13, d = 8.
            uint32_t a = uint32_t(lat) * row + uint32_t(lon), b = a + row, c = b + 1, d = a + 1;
            Vector3 out = (m.positions[a] + m.positions[c]).normalized();
            // At the top pole a and d meet, and at the bottom one b and c do, so the triangle
            // without area is left out there.
            if (lat != 0) addTriangle(m, a, b, d, out);
            if (lat != latitudes - 1) addTriangle(m, d, b, c, out);
        }
    return m;
}

MeshData makeCylinderMesh(int segments) {
    MeshData m;
    m.submeshes.resize(1);
    // Side.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * kPi * float(i) / float(segments);
        Vector3 n{std::cos(a), 0, std::sin(a)};
        for (int k = 0; k < 2; ++k) {
            m.positions.push_back({n.x * 0.5f, k == 0 ? -1.0f : 1.0f, n.z * 0.5f});
            m.normals.push_back(n);
            m.uvs.push_back({float(i) / float(segments), float(k)});
        }
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices come in bottom and top pairs, so a and b are one vertical edge and d and c the
        // next.
        uint32_t a = uint32_t(i * 2), b = a + 1, c = a + 3, d = a + 2;
        Vector3 out = m.normals[a] + m.normals[d];
        addTriangle(m, a, b, c, out);
        addTriangle(m, a, c, d, out);
    }
    // Caps.
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap == 0 ? -1.0f : 1.0f;
        Vector3 n{0, y, 0};
        // Caps have their own rim vertices because their normals and texture coordinates differ
        // from the side's. With 4 segments the first centre is 10 and its rim 11 to 15; the
        // repeated last point lets the final triangle use 10, 14 and 15 without wrapping.
        uint32_t centre = uint32_t(m.positions.size());
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * kPi * float(i) / float(segments);
            m.positions.push_back({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f});
            m.normals.push_back(n);
            m.uvs.push_back({0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
        }
        for (int i = 0; i < segments; ++i) addTriangle(m, centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i), n);
    }
    return m;
}

MeshData makePlaneMesh(int divisions) {
    MeshData m;
    m.submeshes.resize(1);
    uint32_t row = uint32_t(divisions + 1);
    for (int z = 0; z <= divisions; ++z)
        for (int x = 0; x <= divisions; ++x) {
            float u = float(x) / float(divisions), v = float(z) / float(divisions);
            // Spans 10 units centred on the origin: with 2 divisions, x takes -5, 0 and 5.
            m.positions.push_back({(u - 0.5f) * 10, 0, (v - 0.5f) * 10});
            m.normals.push_back(Vector3::up());
            m.uvs.push_back({u, v});
        }
    for (int z = 0; z < divisions; ++z)
        for (int x = 0; x < divisions; ++x) {
            uint32_t a = uint32_t(z) * row + uint32_t(x), b = a + row, c = b + 1, d = a + 1;
            addTriangle(m, a, b, c, Vector3::up());
            addTriangle(m, a, c, d, Vector3::up());
        }
    return m;
}

MeshData makeQuadMesh() {
    MeshData m;
    m.submeshes.resize(1);
    const Vector3 p[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    addQuad(m, p, Vector3::back(), uv);
    return m;
}

// Nothing is cached here: each call generates the geometry again.
std::shared_ptr<Mesh> Mesh::builtin(const std::string& name) {
    if (name == "builtin:cube") return std::make_shared<Mesh>(makeCubeMesh());
    if (name == "builtin:sphere") return std::make_shared<Mesh>(makeSphereMesh());
    if (name == "builtin:cylinder") return std::make_shared<Mesh>(makeCylinderMesh());
    if (name == "builtin:plane") return std::make_shared<Mesh>(makePlaneMesh());
    if (name == "builtin:quad") return std::make_shared<Mesh>(makeQuadMesh());
    return nullptr;
}

std::shared_ptr<Mesh> loadMeshAsset(const std::string& contentRoot, const std::string& path, std::string& error) {
    if (path.rfind("builtin:", 0) == 0) {
        auto mesh = Mesh::builtin(path);
        if (!mesh) error = "unknown built-in mesh \"" + path + "\"";
        return mesh;
    }
    MeshData data;
    if (!loadMesh(contentRoot + "/" + path, data, &error)) return nullptr;
    return std::make_shared<Mesh>(std::move(data));
}

}  // namespace engine
