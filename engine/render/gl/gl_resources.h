#pragma once
// GPU copies of meshes and textures, made on first use and kept while their asset lives
// (re-uploaded when the asset's version changes), plus the streaming buffers for particles,
// trails and overlay triangles. GL names are plain unsigned ints.

#include "engine/render/render_frame.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class Mesh;
class Object;
class Texture;
}  // namespace engine

namespace engine::gl {

struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint32_t version = 0;
    std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    std::weak_ptr<Object> owner;
};

struct GpuTexture {
    unsigned id = 0;
    unsigned target = 0;
    uint32_t version = 0;
    std::weak_ptr<Object> owner;
};

class Resources {
public:
    void init();
    void release();

    const GpuMesh& mesh(const Mesh& mesh);
    // Binds the texture (or a white one for null) to `unit` as its own target.
    void bindTexture(const Texture* texture, int unit);
    // Binds a neutral cube map to `unit` (for programs that sample one they do not use).
    void bindFallbackCube(int unit);

    // A vertex array without attributes, for draws that make their vertices from ids.
    unsigned emptyVertexArray() const { return emptyVao_; }
    unsigned uploadDynamic(const std::vector<DynamicVertex>& vertices);
    unsigned uploadOverlay(const std::vector<OverlayVertex>& vertices);

    // Frees GPU copies of assets that no longer exist.
    void sweep();

private:
    const GpuTexture& texture(const Texture& texture);

    std::map<uint64_t, GpuMesh> meshes_;
    std::map<uint64_t, GpuTexture> textures_;
    unsigned white_ = 0, fallbackCube_ = 0;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0;
    unsigned overlayVao_ = 0, overlayVbo_ = 0;
    unsigned emptyVao_ = 0;
};

}  // namespace engine::gl
