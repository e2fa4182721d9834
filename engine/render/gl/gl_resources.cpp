/*
 * Turns engine meshes and textures into GL objects and caches them in maps keyed by instance id. A
 * lookup returns the cached entry while its version matches the asset; otherwise it uploads again
 * into the same GL names. Each entry holds a weak reference to its asset, which sweep() later
 * tests to decide what to delete. init() must run with a current context before the binding and
 * streaming methods, since they use the names it creates. Lookups and uploads change GL bindings,
 * so callers should not count on earlier ones surviving.
 */
#include "engine/render/gl/gl_resources.h"

#include "engine/render/mesh.h"
#include "engine/render/texture.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace engine::gl {

namespace {

// Interleaved layout of an uploaded mesh: 12 floats, 48 bytes per vertex, with the fields at byte
// offsets 0, 12, 24 and 32.
struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Records the attribute in the currently bound vertex array and ties it to the buffer then bound
// to GL_ARRAY_BUFFER, so both must be bound first. The offset is in bytes from the start of that
// buffer, passed as a pointer only because the GL signature asks for one.
void attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

struct Attribute {
    GLuint index;
    GLint size;
    size_t offset;
};

// A vertex array over one buffer that is refilled every frame.
void makeStreamingArray(GLuint& vao, GLuint& vbo, GLsizei stride, std::initializer_list<Attribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    for (const Attribute& a : attributes) attribute(a.index, a.size, stride, a.offset);
}

GLenum minFilter(const Texture& t) {
    switch (t.filter) {
        case TextureFilter::Point: return GL_NEAREST;
        case TextureFilter::Bilinear: return GL_LINEAR;
        // This mode samples mip levels, so texture() has to generate them after the upload.
        case TextureFilter::Trilinear: return GL_LINEAR_MIPMAP_LINEAR;
    }
    return GL_LINEAR;
}

}  // namespace

// Call once with a context current; calling again would overwrite the names and leak the first
// set.
void Resources::init() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minification filter expects mipmaps. With only level 0 present, the texture
    // would be incomplete without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    const uint8_t grey[4] = {160, 170, 185, 255};
    glGenTextures(1, &fallbackCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, fallbackCube_);
    // A cube map is complete only when all six faces have the same size and format.
    for (int f = 0; f < 6; ++f)
        glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Location 1, the normal in mesh arrays, is left out here and in the overlay array; uv and
    // colour keep locations 2 and 3, as the shaders declare them.
    makeStreamingArray(dynamicVao_, dynamicVbo_, sizeof(DynamicVertex),
                       {{0, 3, offsetof(DynamicVertex, position)}, {2, 2, offsetof(DynamicVertex, uv)},
                        {3, 4, offsetof(DynamicVertex, color)}});
    makeStreamingArray(overlayVao_, overlayVbo_, sizeof(OverlayVertex),
                       {{0, 2, offsetof(OverlayVertex, position)}, {2, 2, offsetof(OverlayVertex, uv)},
                        {3, 4, offsetof(OverlayVertex, color)}});
    // Unbinds the overlay array so that later attribute or index buffer calls cannot alter it.
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao_);
}

// Needs the context that owns the names. The maps are cleared, but the names created by init()
// keep their old values, so init() must run again before further use.
void Resources::release() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    meshes_.clear();
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &fallbackCube_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// The returned reference stays valid until sweep() or release() erases the entry, because map
// nodes do not move when others are added.
const GpuMesh& Resources::mesh(const Mesh& mesh) {
    GpuMesh& g = meshes_[mesh.instanceId()];
    // A new entry has vao 0, so it is uploaded even if the asset's version happens to equal the
    // default 0.
    if (g.vao && g.version == mesh.version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The index buffer binding is stored in the vertex array, so it must be made while that
        // array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
    } else {
        // Binding the array brings back its index buffer, but GL_ARRAY_BUFFER is not part of that
        // state and must be bound separately.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    const MeshData& d = mesh.data();
    std::vector<MeshVertex> vertices(d.vertexCount());
    for (size_t i = 0; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        const Vector3& p = d.positions[i];
        // Optional streams may be shorter than the positions. Missing entries become an up normal,
        // zero uv and white, which leaves the material colour unchanged when multiplied.
        Vector3 n = i < d.normals.size() ? d.normals[i] : Vector3::up();
        Vector2 uv = i < d.uvs.size() ? d.uvs[i] : Vector2{};
        Color c = i < d.colors.size() ? d.colors[i] : Color::white();
        v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    std::vector<uint32_t> indices;
    g.submeshes.clear();
    for (const auto& list : d.submeshes) {
        // The range is recorded before appending, so the current size is the first index. Lists of
        // 6 and 3 indices give (0, 6) and (6, 3).
        g.submeshes.emplace_back(uint32_t(indices.size()), uint32_t(list.size()));
        indices.insert(indices.end(), list.begin(), list.end());
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    // Must come before the array is unbound, or the data would not reach this mesh's index buffer.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.version = mesh.version();
    // The cast is needed because a const object yields only a weak pointer to const. Being weak,
    // the reference does not keep the mesh alive.
    g.owner = const_cast<Mesh&>(mesh).weak_from_this();
    return g;
}

const GpuTexture& Resources::texture(const Texture& t) {
    GpuTexture& g = textures_[t.instanceId()];
    if (g.id && g.version == t.version()) return g;
    bool cube = t.shape() == TextureShape::Cube;
    g.target = cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(g.target, g.id);
    // Rows are tightly packed. With the default alignment of 4, an R8 image 3 pixels wide would be
    // read as 4 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool r8 = t.format() == TextureFormat::R8;
    for (int f = 0; f < t.faceCount(); ++f) {
        GLenum target = cube ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f) : GL_TEXTURE_2D;
        glTexImage2D(target, 0, r8 ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels(f).data());
    }
    if (r8) {
        // Coverage textures (glyphs) read as white with the coverage as alpha.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(g.target, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(g.target, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(g.target, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(g.target, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    // Cube maps are always clamped, whatever the asset asks for, which avoids blending in texels
    // from the opposite edge of a face.
    GLenum wrap = t.wrap == TextureWrap::Repeat && !cube ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(g.target, GL_TEXTURE_WRAP_S, GLint(wrap));
    glTexParameteri(g.target, GL_TEXTURE_WRAP_T, GLint(wrap));
    if (cube) glTexParameteri(g.target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(g.target, GL_TEXTURE_MIN_FILTER, GLint(minFilter(t)));
    glTexParameteri(g.target, GL_TEXTURE_MAG_FILTER, t.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR);
    // Runs after every face has its level 0, since the smaller levels are computed from it.
    if (t.filter == TextureFilter::Trilinear) glGenerateMipmap(g.target);
    g.version = t.version();
    g.owner = const_cast<Texture&>(t).weak_from_this();
    return g;
}

void Resources::bindTexture(const Texture* t, int unit) {
    // The unit is selected first because texture() may bind and upload, and that should touch only
    // this unit.
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    if (!t) {
        glBindTexture(GL_TEXTURE_2D, white_);
        return;
    }
    const GpuTexture& g = texture(*t);
    glBindTexture(g.target, g.id);
}

void Resources::bindFallbackCube(int unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_CUBE_MAP, fallbackCube_);
}

// Replaces the whole buffer store, so the previous contents are gone after each call. The vertex
// array is returned but not bound; the caller binds it before drawing.
unsigned Resources::uploadDynamic(const std::vector<DynamicVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(DynamicVertex)), vertices.data(), GL_STREAM_DRAW);
    return dynamicVao_;
}

unsigned Resources::uploadOverlay(const std::vector<OverlayVertex>& vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(OverlayVertex)), vertices.data(), GL_STREAM_DRAW);
    return overlayVao_;
}

// Deletes the GL names before erasing the entry that holds them, and continues from the iterator
// erase() returns, as the erased one is invalid.
void Resources::sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
