/*
 * Holds the geometry work behind MeshData and Bounds: merging meshes, smoothing normals, and
 * reading and writing the binary file. saveMesh and loadMesh mirror each other field by field, so
 * a change to the order or width of one must be made in the other. Both run validate(), which is
 * what lets the rest of the code index normals and UVs by position index. loadMesh fills a local
 * mesh and hands it over only at the end, so a failed load leaves the caller's mesh as it was.
 */
#include "engine/render/mesh_data.h"

#include <cstring>
#include <fstream>

namespace engine {

void Bounds::encapsulate(const Vector3& p) {
    // Both corners are taken before the box is overwritten. A default box is a point at the
    // origin, so growing it to hold (2,0,0) gives centre (1,0,0) and extents (1,0,0): the origin
    // stays inside.
    Vector3 lo = Vector3::min(min(), p), hi = Vector3::max(max(), p);
    *this = fromMinMax(lo, hi);
}

// Points lying exactly on a face count as inside.
bool Bounds::contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Bounds Bounds::fromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starts from the first vertex, not from zero, so a mesh far from the origin does not get a
    // box stretched back to it.
    Vector3 lo = positions[0], hi = positions[0];
    for (const auto& p : positions) {
        lo = Vector3::min(lo, p);
        hi = Vector3::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

void MeshData::append(const MeshData& other, const Matrix4x4& transform, size_t submesh) {
    // Taken before any vertex is added: with 24 vertices present, index 3 of the other mesh
    // becomes 27.
    const uint32_t base = uint32_t(positions.size());
    bool withColors = !colors.empty() || !other.colors.empty();
    // Colours are empty or one per vertex. As soon as either mesh has them, the vertices already
    // here are filled with white to keep that rule.
    if (withColors && colors.size() < positions.size()) colors.resize(positions.size(), Color::white());
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(transform.multiplyPoint3x4(other.positions[i]));
        Vector3 n = i < other.normals.size() ? transform.multiplyVector(other.normals[i]).normalized() : Vector3::up();
        normals.push_back(n);
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vector2{});
        if (withColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white());
    }
    // Gaps are filled with empty lists: submesh 2 on a mesh without any creates 0, 1 and 2. The
    // other mesh's submeshes are all merged into this single one.
    if (submeshes.size() <= submesh) submeshes.resize(submesh + 1);
    for (const auto& list : other.submeshes)
        for (uint32_t index : list) submeshes[submesh].push_back(base + index);
}

void MeshData::recalculateNormals() {
    // Sizes the list to the vertices as well as zeroing it, so this also works on a mesh that has
    // no normals yet. Indices are not checked here and must be in range.
    normals.assign(positions.size(), Vector3{});
    for (const auto& list : submeshes) {
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vector3& a = positions[list[t]];
            const Vector3& b = positions[list[t + 1]];
            const Vector3& c = positions[list[t + 2]];
            // Left-handed, clockwise front faces.
            Vector3 n = Vector3::cross(b - a, c - a);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large triangles weigh more in the normal of a shared vertex.
            for (int k = 0; k < 3; ++k) normals[list[t + size_t(k)]] += n;
        }
    }
    for (auto& n : normals) n = n.normalized();
}

// Returns the first problem found. An empty mesh and empty submeshes pass.
std::string MeshData::validate() const {
    if (normals.size() != positions.size()) return "normal count differs from vertex count";
    if (uvs.size() != positions.size()) return "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != positions.size()) return "colour count differs from vertex count";
    for (size_t s = 0; s < submeshes.size(); ++s) {
        if (submeshes[s].size() % 3 != 0) return "submesh " + std::to_string(s) + " is not made of triangles";
        for (uint32_t i : submeshes[s])
            if (i >= positions.size()) return "submesh " + std::to_string(s) + " has an index out of range";
    }
    return {};
}

namespace {
constexpr char kMagic[8] = {'S', 'H', 'M', 'E', 'S', 'H', '1', '\0'};

// Copies the value's bytes as they lie in memory, so T must be a plain type of fixed width.
// Callers cast sizes to uint32_t for that reason.
template <class T>
void put(std::ofstream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class T>
bool get(std::ifstream& in, T& v) {
    return bool(in.read(reinterpret_cast<char*>(&v), sizeof v));
}
}  // namespace

bool saveMesh(const MeshData& mesh, const std::string& path, std::string* error) {
    // Checked before the file is opened, because opening truncates it: an invalid mesh does not
    // wipe an existing file.
    std::string problem = mesh.validate();
    if (!problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    out.write(kMagic, sizeof kMagic);
    put(out, uint32_t(mesh.positions.size()));
    put(out, uint32_t(mesh.submeshes.size()));
    put(out, uint32_t(mesh.colors.empty() ? 0 : 1));
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const float v[8] = {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.normals[i].x,
                            mesh.normals[i].y,   mesh.normals[i].z,   mesh.uvs[i].x,       mesh.uvs[i].y};
        out.write(reinterpret_cast<const char*>(v), sizeof v);
    }
    for (const auto& c : mesh.colors) {
        const float v[4] = {c.r, c.g, c.b, c.a};
        out.write(reinterpret_cast<const char*>(v), sizeof v);
    }
    for (const auto& list : mesh.submeshes) {
        put(out, uint32_t(list.size()));
        out.write(reinterpret_cast<const char*>(list.data()), std::streamsize(list.size() * sizeof(uint32_t)));
    }
    return bool(out);
}

bool loadMesh(const std::string& path, MeshData& mesh, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    char magic[8];
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return fail("not a mesh file");
    uint32_t vertexCount = 0, submeshCount = 0, flags = 0;
    if (!get(in, vertexCount) || !get(in, submeshCount) || !get(in, flags)) return fail("truncated header");
    // Checked before the resizes below, so a corrupt header cannot ask for a huge allocation. 1 <<
    // 24 allows 16,777,216 vertices.
    if (vertexCount > (1u << 24) || submeshCount > 256) return fail("implausible sizes");
    MeshData m;
    m.positions.resize(vertexCount);
    m.normals.resize(vertexCount);
    m.uvs.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        float v[8];
        if (!in.read(reinterpret_cast<char*>(v), sizeof v)) return fail("truncated vertices");
        m.positions[i] = {v[0], v[1], v[2]};
        m.normals[i] = {v[3], v[4], v[5]};
        m.uvs[i] = {v[6], v[7]};
    }
    // Without the flag the colours stay empty, which validate() accepts. Other flag bits are
    // ignored.
    if (flags & 1u) {
        m.colors.resize(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            float v[4];
            if (!in.read(reinterpret_cast<char*>(v), sizeof v)) return fail("truncated colours");
            m.colors[i] = {v[0], v[1], v[2], v[3]};
        }
    }
    m.submeshes.resize(submeshCount);
    for (auto& list : m.submeshes) {
        uint32_t count = 0;
        if (!get(in, count) || count > (1u << 26)) return fail("truncated submesh");
        list.resize(count);
        if (!in.read(reinterpret_cast<char*>(list.data()), std::streamsize(count * sizeof(uint32_t))))
            return fail("truncated indices");
    }
    // The reads above prove only that enough bytes were there; this catches index counts not
    // divisible by three and indices beyond the last vertex.
    std::string problem = m.validate();
    if (!problem.empty()) return fail(problem);
    mesh = std::move(m);
    return true;
}

}  // namespace engine
