#pragma once
// A small z-buffered CPU rasteriser for previews of generated meshes: perspective camera,
// vertex colours, one directional light. Back faces are culled, so wrong winding shows as holes.

#include "engine/render/mesh_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct RasterImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;    // rows top to bottom
    std::vector<float> depth;
    RasterImage(int w, int h);
    void clear(const engine::Color& top, const engine::Color& bottom);
    // Copies `other` into this image with its top-left corner at (x, y).
    void blit(const RasterImage& other, int x, int y);
};

struct PreviewCamera {
    engine::Vector3 position;
    engine::Vector3 target;
    float fieldOfView = 30;  // vertical, degrees
};

// Draws `mesh` moved by `offset`.
void drawMesh(RasterImage& image, const PreviewCamera& camera, const engine::MeshData& mesh, const engine::Vector3& offset);

bool savePreviewPng(const RasterImage& image, const std::string& path, std::string& error);

}  // namespace content
