#pragma once
// Pictures for materials: flat textures (RGBA8, or R8 coverage such as a glyph atlas) and
// cube maps (six RGBA8 faces in the order +X, -X, +Y, -Y, +Z, -Z). Loaded by content path:
//   "textures/wood.png"              a PNG file
//   "sky/dusk.cubemap.json"          {"size": 64, "top": "#..", "horizon": "#..", "bottom": "#.."}
//                                    or {"faces": ["px.png", "nx.png", "py.png", "ny.png", "pz.png", "nz.png"]}
//   "builtin:white", "builtin:particle" (soft round spot), "builtin:checker" (soft tiles)
// Textures made or changed at run time call markChanged() so the renderer uploads them again.

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/render/image.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, R8 };
enum class TextureShape { Flat, Cube };
enum class TextureFilter { Point, Bilinear, Trilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture : public Asset {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    static std::shared_ptr<Texture> fromImage(const Image& image);
    // A cube of `size` x `size` faces coloured by a vertical gradient through the horizon.
    static std::shared_ptr<Texture> gradientCube(int size, Color top, Color horizon, Color bottom);
    static std::shared_ptr<Texture> cube(const std::array<Image, 6>& faces);
    // "builtin:..." textures; null for unknown names.
    static std::shared_ptr<Texture> builtin(const std::string& name);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    TextureShape shape() const { return shape_; }
    int faceCount() const { return shape_ == TextureShape::Cube ? 6 : 1; }
    int bytesPerPixel() const { return format_ == TextureFormat::R8 ? 1 : 4; }

    TextureFilter filter = TextureFilter::Trilinear;
    TextureWrap wrap = TextureWrap::Repeat;

    // Rows top to bottom. After writing, call markChanged().
    std::vector<uint8_t>& pixels(int face = 0) { return faces_[size_t(face)]; }
    const std::vector<uint8_t>& pixels(int face = 0) const { return faces_[size_t(face)]; }
    void setPixel(int x, int y, const Color& c, int face = 0);
    void markChanged() { ++version_; }
    uint32_t version() const { return version_; }

private:
    Texture(int size, TextureShape shape);
    int width_, height_;
    TextureFormat format_;
    TextureShape shape_ = TextureShape::Flat;
    std::vector<std::vector<uint8_t>> faces_;
    uint32_t version_ = 1;
};

// Loads by content path as described above; null and `error` on failure.
std::shared_ptr<Texture> loadTexture(const std::string& contentRoot, const std::string& path, std::string& error);

}  // namespace engine
