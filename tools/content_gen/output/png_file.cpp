/*
 * Encodes a tightly packed 8-bit pixel buffer as PNG and reports failure through the return value
 * and the error text. libpng signals errors by jumping back to one setjmp point, where the
 * structures are freed and the file is closed.
 */
#include "tools/content_gen/output/png_file.h"

#include <png.h>

#include <cstdio>

namespace content {

bool writePng(const std::string& path, int width, int height, int channels, const uint8_t* pixels, std::string& error) {
    if (channels != 3 && channels != 4) {
        error = path + ": PNG needs 3 or 4 channels";
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = path + ": cannot write";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The null tests must come before setjmp, since png_jmpbuf needs a live structure. Any libpng
    // error in the calls below lands here again with a non-zero result. Destroying accepts null
    // pointers, so a half-made pair is fine.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = path + ": PNG encoding failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows have no padding: at width 200 with 3 channels, row 2 starts at byte 1200.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * size_t(width) * size_t(channels)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(file) == 0 || (error = path + ": write failed", false);
}

}  // namespace content
