/*
 * Builds textures in memory from PNG files, cube map descriptions or built-in patterns.
 * loadTexture picks the route by prefix and suffix, and the static makers of Texture do the
 * filling. Constructors size every face and fill it with 255; the makers then replace whole faces
 * or write texels through setPixel. Failures come back as null, with a message from loadTexture.
 */
#include "engine/render/texture.h"

#include "engine/core/reflection.h"
#include "engine/render/json_file.h"

#include <cmath>

namespace engine {

namespace {
uint8_t toByte(float v) { return uint8_t(std::lround(clamp01(v) * 255.0f)); }

// y is the height of a unit direction, -1 to 1. The power 0.6 makes the colour change fastest near
// the horizon: at y = 0.1 the blend is already about 0.25.
Color gradientAt(float y, Color top, Color horizon, Color bottom) {
    return y >= 0 ? Color::lerp(horizon, top, std::pow(y, 0.6f)) : Color::lerp(horizon, bottom, std::pow(-y, 0.6f));
}

// Direction through the centre of texel (u, v) of a cube face, GL face conventions.
Vector3 cubeDirection(int face, float u, float v) {
    // Maps 0..1 to -1..1, with t growing downwards because rows run top to bottom. The centre
    // (0.5, 0.5) gives the face's own axis. Normalizing makes heights agree where faces meet, so
    // the gradient shows no seams.
    float s = u * 2 - 1, t = v * 2 - 1;
    switch (face) {
        case 0: return Vector3(1, -t, -s).normalized();
        case 1: return Vector3(-1, -t, s).normalized();
        case 2: return Vector3(s, 1, t).normalized();
        case 3: return Vector3(s, -1, -t).normalized();
        case 4: return Vector3(s, -t, 1).normalized();
        default: return Vector3(-s, -t, -1).normalized();
    }
}

// A missing key counts as success and leaves `out` alone, so the caller's default stands.
bool readColor(const Json& j, const char* key, Color& out, std::string& error) {
    if (!j.contains(key)) return true;
    JsonReadErrors errors;
    JsonCodec<Color>::read(j[key], out, errors, std::string(".") + key);
    if (!errors.ok()) error = errors.firstError;
    return errors.ok();
}
}  // namespace

// Filling with 255 means opaque white, or full coverage for R8.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(width), height_(height), format_(format), faces_(1) {
    faces_[0].assign(size_t(width) * size_t(height) * size_t(bytesPerPixel()), 255);
}

// Cubes are always RGBA8. Clamping stops filtering at a face's border from picking up its opposite
// edge.
Texture::Texture(int size, TextureShape shape)
    : width_(size), height_(size), format_(TextureFormat::RGBA8), shape_(shape), faces_(shape == TextureShape::Cube ? 6 : 1) {
    for (auto& f : faces_) f.assign(size_t(size) * size_t(size) * 4, 255);
    wrap = TextureWrap::Clamp;
    filter = TextureFilter::Bilinear;
}

// The image's bytes replace the white fill, so they must hold width x height x 4 values.
std::shared_ptr<Texture> Texture::fromImage(const Image& image) {
    auto t = std::make_shared<Texture>(image.width, image.height);
    t->faces_[0] = image.rgba;
    return t;
}

std::shared_ptr<Texture> Texture::gradientCube(int size, Color top, Color horizon, Color bottom) {
    // The cube constructor is private, which std::make_shared cannot reach.
    auto t = std::shared_ptr<Texture>(new Texture(size, TextureShape::Cube));
    for (int face = 0; face < 6; ++face)
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Half a texel is added to sample at centres: with size 4, column 0 gives u =
                // 0.125.
                Vector3 d = cubeDirection(face, (x + 0.5f) / float(size), (y + 0.5f) / float(size));
                t->setPixel(x, y, gradientAt(d.y, top, horizon, bottom), face);
            }
    return t;
}

// Face 0 sets the size; null when a face is not square or differs from it.
std::shared_ptr<Texture> Texture::cube(const std::array<Image, 6>& faces) {
    int size = faces[0].width;
    for (const auto& f : faces)
        if (f.width != size || f.height != size) return nullptr;
    auto t = std::shared_ptr<Texture>(new Texture(size, TextureShape::Cube));
    for (int i = 0; i < 6; ++i) t->faces_[size_t(i)] = faces[size_t(i)].rgba;
    return t;
}

std::shared_ptr<Texture> Texture::builtin(const std::string& name) {
    // The constructor's fill is already white, so no texels are written.
    if (name == "builtin:white") {
        auto t = std::make_shared<Texture>(4, 4);
        t->filter = TextureFilter::Point;
        return t;
    }
    if (name == "builtin:particle") {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n);
        t->wrap = TextureWrap::Clamp;
        t->filter = TextureFilter::Bilinear;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance from the centre, with 1 at the middle of each side. The corners lie
                // beyond 1 and come out fully clear.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float r = std::sqrt(dx * dx + dy * dy);
                float a = clamp01(1 - r);
                // A smoothstep falloff: r = 0.5 gives alpha 0.5, r = 0.75 about 0.16. The colour
                // stays white even where clear, so filtering does not darken the rim.
                t->setPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
            }
        return t;
    }
    if (name == "builtin:checker") {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                bool odd = ((x / 32) + (y / 32)) % 2 == 1;
                // Soft edges keep the tiles calm under minification.
                float ex = std::min(x % 32, 31 - x % 32) / 2.0f, ey = std::min(y % 32, 31 - y % 32) / 2.0f;
                // Edge is 0 on a tile's outermost pixel, 0.5 on the next and 1 further in, which
                // dims the border by up to 2%.
                float edge = clamp01(std::min(ex, ey));
                float v = (odd ? 0.965f : 1.0f) * (0.98f + 0.02f * edge);
                t->setPixel(x, y, {v, v, v, 1});
            }
        return t;
    }
    return nullptr;
}

// The caller keeps x, y and face in range and calls markChanged() after a batch of writes. R8
// textures store only the alpha.
void Texture::setPixel(int x, int y, const Color& c, int face) {
    auto& p = faces_[size_t(face)];
    size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel());
    if (format_ == TextureFormat::R8) {
        p[i] = toByte(c.a);
        return;
    }
    p[i] = toByte(c.r);
    p[i + 1] = toByte(c.g);
    p[i + 2] = toByte(c.b);
    p[i + 3] = toByte(c.a);
}

std::shared_ptr<Texture> loadTexture(const std::string& contentRoot, const std::string& path, std::string& error) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (path.rfind("builtin:", 0) == 0) {
        auto t = Texture::builtin(path);
        if (!t) error = "unknown built-in texture \"" + path + "\"";
        return t;
    }
    auto endsWith = [&](const std::string& suffix) {
        return path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    std::string file = contentRoot + "/" + path;
    if (endsWith(".png")) {
        Image image;
        if (!loadPng(file, image, &error)) return nullptr;
        return Texture::fromImage(image);
    }
    if (endsWith(".cubemap.json")) {
        Json j;
        if (!readJsonObjectFile(file, path, j, error)) return nullptr;
        if (j.contains("faces")) {
            if (!j["faces"].is_array() || j["faces"].size() != 6) {
                error = path + ": $.faces: expected six face images";
                return nullptr;
            }
            std::array<Image, 6> faces;
            // Face names are relative to the description's own folder: "sky/dusk.cubemap.json"
            // gives "sky/". Without a slash, npos + 1 wraps to 0 and the base is empty.
            std::string base = path.substr(0, path.find_last_of('/') + 1);
            for (size_t i = 0; i < 6; ++i)
                if (!j["faces"][i].is_string() ||
                    !loadPng(contentRoot + "/" + base + j["faces"][i].get<std::string>(), faces[i], &error))
                    return nullptr;
            auto t = Texture::cube(faces);
            if (!t) error = path + ": faces must be square and of one size";
            return t;
        }
        Color top{0.55f, 0.75f, 1.0f}, horizon{0.9f, 0.95f, 1.0f}, bottom{0.6f, 0.6f, 0.65f};
        // Evaluation stops at the first bad colour, so its message is the one reported.
        if (!readColor(j, "top", top, error) || !readColor(j, "horizon", horizon, error) ||
            !readColor(j, "bottom", bottom, error)) {
            error = path + ": " + error;
            return nullptr;
        }
        int size = j.value("size", 32);
        // Sizes are held to 4..512, so a request for 2000 yields 512.
        return Texture::gradientCube(std::clamp(size, 4, 512), top, horizon, bottom);
    }
    error = path + ": unsupported texture file (expected .png or .cubemap.json)";
    return nullptr;
}

}  // namespace engine
