#pragma once
// PNG writing through libpng: 8-bit RGB or RGBA, rows top to bottom.

#include <cstdint>
#include <string>

namespace content {

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels, std::string& error);

}  // namespace content
