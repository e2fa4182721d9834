/*
 * Rasterises triangles on the CPU into a byte colour buffer, with the view distance of the closest
 * surface per pixel in a parallel float buffer. drawMesh lights and projects the corners of each
 * triangle that faces the camera, then fills the covered pixels with perspective-correct colour.
 * Depth persists between drawMesh calls, so several meshes can share one image and hide each
 * other; clear resets both buffers for a new picture. blit copies colour only and leaves depth
 * alone.
 */
#include "tools/content_gen/preview/software_raster.h"

#include "tools/content_gen/output/png_file.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

namespace content {

using engine::Vector3;

// A depth of 1e30 means nothing drawn yet, so the first surface to reach a pixel passes the depth
// test. Sizes are widened to size_t before multiplying, which keeps the product out of int range
// limits.
RasterImage::RasterImage(int w, int h)
    : width(w), height(h), rgb(size_t(w) * size_t(h) * 3, 0), depth(size_t(w) * size_t(h), 1e30f) {}

void RasterImage::clear(const engine::Color& top, const engine::Color& bottom) {
    for (int y = 0; y < height; ++y) {
        // The divisor is height - 1 so the last row gets exactly the bottom colour; max keeps a
        // one-row image from dividing by zero.
        engine::Color c = engine::Color::lerp(top, bottom, float(y) / float(std::max(1, height - 1)));
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            p[0] = uint8_t(c.r * 255);
            p[1] = uint8_t(c.g * 255);
            p[2] = uint8_t(c.b * 255);
        }
    }
    std::fill(depth.begin(), depth.end(), 1e30f);
}

void RasterImage::blit(const RasterImage& other, int x0, int y0) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) {
            int tx = x0 + x, ty = y0 + y;
            // Clipping is per pixel, so the corner may be negative or the other image may hang
            // over an edge.
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            const uint8_t* s = &other.rgb[(size_t(y) * size_t(other.width) + size_t(x)) * 3];
            uint8_t* d = &rgb[(size_t(ty) * size_t(width) + size_t(tx)) * 3];
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
}

namespace {

struct ScreenVertex {
    float x, y, invZ;
    float r, g, b;
};

}  // namespace

void drawMesh(RasterImage& image, const PreviewCamera& camera, const engine::MeshData& mesh, const Vector3& offset) {
    Vector3 forward = (camera.target - camera.position).normalized();
    Vector3 right = Vector3::cross(Vector3::up(), forward).normalized();
    Vector3 up = Vector3::cross(forward, right);
    // Focal length in pixels: a height of 200 and a 30 degree view give 100 / tan(15 degrees),
    // about 373.
    const float focal = float(image.height) * 0.5f / std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180);
    const Vector3 light = Vector3{-0.35f, 0.8f, -0.5f}.normalized();

    auto project = [&](size_t i, ScreenVertex& out) {
        Vector3 p = mesh.positions[i] + offset;
        Vector3 d = p - camera.position;
        float z = Vector3::dot(d, forward);
        // A corner behind the camera or closer than 0.05 drops the whole triangle, as nothing is
        // clipped here. It also keeps the divisions by z finite.
        if (z < 0.05f) return false;
        out.x = float(image.width) * 0.5f + Vector3::dot(d, right) / z * focal;
        out.y = float(image.height) * 0.5f - Vector3::dot(d, up) / z * focal;
        out.invZ = 1.0f / z;
        engine::Color c = mesh.colors.empty() ? engine::Color::white() : mesh.colors[i];
        Vector3 n = mesh.normals[i];
        float diffuse = std::max(0.0f, Vector3::dot(n, light));
        Vector3 toEye = (camera.position - p).normalized();
        Vector3 half = (light + toEye).normalized();
        float specular = std::pow(std::max(0.0f, Vector3::dot(n, half)), 24.0f) * 0.25f;
        float shade = 0.38f + 0.62f * diffuse;
        out.r = std::min(1.0f, c.r * shade + specular);
        out.g = std::min(1.0f, c.g * shade + specular);
        out.b = std::min(1.0f, c.b * shade + specular);
        return true;
    };

    for (const auto& list : mesh.submeshes)
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vector3& a = mesh.positions[list[t]];
            const Vector3& b = mesh.positions[list[t + 1]];
            const Vector3& c = mesh.positions[list[t + 2]];
            Vector3 faceNormal = Vector3::cross(b - a, c - a);
            // Culling uses world positions, before any projection work; the offset matters only
            // for the view vector, since it cancels out of the edges.
            if (Vector3::dot(faceNormal, camera.position - (a + offset)) <= 0) continue;
            ScreenVertex v[3];
            if (!project(list[t], v[0]) || !project(list[t + 1], v[1]) || !project(list[t + 2], v[2])) continue;
            // Twice the signed screen area. Dividing by it below gives positive weights inside the
            // triangle for either sign.
            float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
            if (std::fabs(area) < 1e-9f) continue;
            int x0 = std::max(0, int(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
            int x1 = std::min(image.width - 1, int(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
            int y0 = std::max(0, int(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
            int y1 = std::min(image.height - 1, int(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    float px = float(x) + 0.5f, py = float(y) + 0.5f;
                    // Each weight is the sub-triangle opposite its corner over the whole. For
                    // corners (0,0), (4,0), (0,4) the area is 16, and the centre of pixel (0,0)
                    // gets 0.75, 0.125 and 0.125.
                    float w0 = ((v[1].x - px) * (v[2].y - py) - (v[1].y - py) * (v[2].x - px)) / area;
                    float w1 = ((v[2].x - px) * (v[0].y - py) - (v[2].y - py) * (v[0].x - px)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    // 1/z is linear across the screen while z is not. Halfway between depths 1 and
                    // 3, invZ is 0.667 and z is 1.5, so the colour weights p0 and p1 become 0.75
                    // and 0.25.
                    float invZ = w0 * v[0].invZ + w1 * v[1].invZ + w2 * v[2].invZ;
                    float z = 1.0f / invZ;
                    size_t at = size_t(y) * size_t(image.width) + size_t(x);
                    if (z >= image.depth[at]) continue;
                    image.depth[at] = z;
                    float p0 = w0 * v[0].invZ * z, p1 = w1 * v[1].invZ * z, p2 = w2 * v[2].invZ * z;
                    uint8_t* out = &image.rgb[at * 3];
                    out[0] = uint8_t(255 * (p0 * v[0].r + p1 * v[1].r + p2 * v[2].r));
                    out[1] = uint8_t(255 * (p0 * v[0].g + p1 * v[1].g + p2 * v[2].g));
                    out[2] = uint8_t(255 * (p0 * v[0].b + p1 * v[1].b + p2 * v[2].b));
                }
        }
}

bool savePreviewPng(const RasterImage& image, const std::string& path, std::string& error) {
    return writePng(path, image.width, image.height, 3, image.rgb.data(), error);
}

}  // namespace content
