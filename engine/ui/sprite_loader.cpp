/*
 * Turns a content path into a Sprite. Paths with a "generated:" prefix are drawn pixel by pixel
 * into an Image and made into a texture; other paths load a texture through the asset library,
 * with border and scale taken from a small JSON file if the path names one. Each route ends in
 * spriteOver(), which makes the sprite cover the whole texture. registerSpriteLoader() must run
 * before the asset library can use any of this.
 */
#include "engine/ui/sprite_loader.h"

#include "engine/core/engine.h"
#include "engine/core/record.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {

// "generated:rounded?radius=24&size=64", "generated:star?size=128&points=5&inner=0.48": query
// values by name.
std::map<std::string, std::string> queryOf(const std::string& path) {
    // No '?' gives an empty map, so callers fall back to their defaults. A part without '=' is
    // skipped, and of two equal names the last wins: "?size=64&x&size=32" yields only size = 32.
    std::map<std::string, std::string> out;
    auto q = path.find('?');
    if (q == std::string::npos) return out;
    std::stringstream parts(path.substr(q + 1));
    std::string part;
    while (std::getline(parts, part, '&')) {
        auto eq = part.find('=');
        if (eq != std::string::npos) out[part.substr(0, eq)] = part.substr(eq + 1);
    }
    return out;
}

// A white square with round corners, edges smoothed over one pixel.
Image roundedSquare(int size, float radius) {
    Image image(size, size);
    const float r = std::clamp(radius, 0.0f, size * 0.5f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // (cx, cy) is the nearest point of the square inset by r, so `outside` is the distance
            // past the rounded edge. With size 64 and r 16, pixel (0, 0) lies about 5.9 outside
            // and gets coverage 0; pixel (0, 32) lies 0.5 inside and gets 1, so straight sides
            // stay fully opaque.
            const float px = x + 0.5f, py = y + 0.5f;
            const float cx = std::clamp(px, r, size - r), cy = std::clamp(py, r, size - r);
            const float outside = std::hypot(px - cx, py - cy) - r;
            // With r = 0 `outside` is 0 at each pixel, which would make the whole square half
            // transparent; hence the separate case.
            const float coverage = r > 0 ? std::clamp(0.5f - outside, 0.0f, 1.0f) : 1.0f;
            uint8_t* p = image.pixel(x, y);
            // Transparent pixels are white too, so bilinear filtering does not blend a dark fringe
            // into the edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(coverage * 255));
        }
    return image;
}

// A white star with `points` tips pointing up, its inner corners at `inner` times the outer
// radius; edges smoothed by 4 x 4 samples per pixel.
Image star(int size, int points, float inner) {
    Image image(size, size);
    const float outer = size * 0.5f - 1, centre = size * 0.5f;
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Even corners are tips and odd ones inner corners; five points put them 36 degrees apart.
        const float angle = float(M_PI) * i / points;
        const float radius = i % 2 == 0 ? outer : outer * inner;
        // Rows run top to bottom: the first tip is at the top.
        corners.push_back({centre + radius * std::sin(angle), centre - radius * std::cos(angle)});
    }
    // Even-odd test: each edge crossed to the right of the point flips the result. The first
    // condition also rules out horizontal edges, so the division by b.y - a.y is never by zero.
    auto inside = [&](float x, float y) {
        bool in = false;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Vector2 a = corners[i], b = corners[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) covered += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            uint8_t* p = image.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // 16 hits give 255, 8 give 127.
            p[3] = static_cast<uint8_t>(covered * 255 / 16);
        }
    return image;
}

std::shared_ptr<Sprite> spriteOver(Ref<Texture> texture, Vector4 border, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->textureWidth = texture->width();
    sprite->textureHeight = texture->height();
    sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Moved last, because the lines above still read the size through `texture`.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> loadSprite(Engine& engine, const std::string& path, std::string& error) {
    if (path.rfind("generated:rounded", 0) == 0) {
        auto query = queryOf(path);
        // Text that is not a number reads as 0 and is raised to 4.
        const int size = std::clamp(query.count("size") ? std::atoi(query["size"].c_str()) : 64, 4, 1024);
        const float radius = query.count("radius") ? static_cast<float>(std::atof(query["radius"].c_str())) : size / 4.0f;
        auto texture = Texture::fromImage(roundedSquare(size, radius));
        texture->wrap = TextureWrap::Clamp;
        texture->filter = TextureFilter::Bilinear;
        // Capped below half the size so that a middle strip is left to stretch: size 64 with
        // radius 40 gives a border of 31 and 2 pixels between.
        const float border = std::ceil(std::clamp(radius, 0.0f, size * 0.5f - 1));
        return spriteOver(Ref<Texture>(texture), {border, border, border, border}, 100);
    }
    if (path.rfind("generated:star", 0) == 0) {
        auto query = queryOf(path);
        const int size = std::clamp(query.count("size") ? std::atoi(query["size"].c_str()) : 64, 4, 1024);
        const int points = std::clamp(query.count("points") ? std::atoi(query["points"].c_str()) : 5, 3, 12);
        const float inner = query.count("inner") ? float(std::atof(query["inner"].c_str())) : 0.48f;
        auto texture = Texture::fromImage(star(size, points, std::clamp(inner, 0.1f, 1.0f)));
        texture->wrap = TextureWrap::Clamp;
        texture->filter = TextureFilter::Bilinear;
        return spriteOver(Ref<Texture>(texture), {0, 0, 0, 0}, 100);
    }
    const bool described = path.size() > 12 && path.ends_with(".sprite.json");
    std::string texturePath = path;
    Vector4 border{};
    float pixelsPerUnit = 100;
    if (described) {
        std::ifstream in(engine.contentRoot() / path);
        std::stringstream text;
        text << in.rdbuf();
        // With `false` a syntax error yields a discarded value instead of an exception, so it
        // shares the error return below with a file that did not open.
        Json j = Json::parse(text.str(), nullptr, false);
        if (!in || j.is_discarded() || !j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
            error = path + ": expected {\"texture\": \"<path>.png\", \"border\": [l, b, r, t]}";
            return nullptr;
        }
        texturePath = j["texture"].get<std::string>();
        // A border that is not an array of four is ignored and stays zero.
        if (j.contains("border") && j["border"].is_array() && j["border"].size() == 4)
            border = {j["border"][0].get<float>(), j["border"][1].get<float>(), j["border"][2].get<float>(), j["border"][3].get<float>()};
        pixelsPerUnit = j.value("pixelsPerUnit", 100.0f);
    }
    auto texture = engine.assets().load<Texture>(texturePath, &error);
    if (!texture) return nullptr;
    return spriteOver(texture, border, pixelsPerUnit);
}

}  // namespace

void registerSpriteLoader() { AssetLibrary::registerLoader<Sprite>(loadSprite); }

}  // namespace engine
