#pragma once
// An RGBA8 picture in memory (rows top to bottom), PNG reading and writing (libpng), and the
// comparison used by reference-image tests.

#include "engine/core/math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, first row at the top

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    // (0, 0) is the top-left pixel.
    const uint8_t* pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    uint8_t* pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    Color color(int x, int y) const;
    // Halves or otherwise resamples with a box filter (for smaller reference images).
    Image downscaled(int newWidth, int newHeight) const;
};

bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);
bool loadPng(const std::string& path, Image& image, std::string* error = nullptr);

struct ImageDifference {
    bool sameSize = false;
    double meanAbsolute = 0;      // mean over all channels, 0..255
    double badPixelFraction = 0;  // share of pixels with a channel off by more than the threshold
    int maxChannel = 0;
};
ImageDifference compareImages(const Image& a, const Image& b, int channelThreshold);

}  // namespace engine
