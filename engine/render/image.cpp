/*
 * Resamples, stores, loads and compares pictures held as tightly packed 8-bit RGBA rows. PNG
 * loading converts what the file holds to that layout, so a loaded picture can go straight to
 * downscaled, savePng or compareImages. The PNG functions return false on failure and fill the
 * error string only when the caller passes one.
 */
#include "engine/render/image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine {

Color Image::color(int x, int y) const {
    const uint8_t* p = pixel(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image Image::downscaled(int newWidth, int newHeight) const {
    Image out(newWidth, newHeight);
    for (int y = 0; y < newHeight; ++y) {
        // Integer bounds split the source into boxes without gaps: 5 rows to 2 gives 0..2 and
        // 2..5, ends excluded. When enlarging, a box could come out empty, so max keeps at least
        // one row and n stays above zero.
        int y0 = y * height / newHeight, y1 = std::max(y0 + 1, (y + 1) * height / newHeight);
        for (int x = 0; x < newWidth; ++x) {
            int x0 = x * width / newWidth, x1 = std::max(x0 + 1, (x + 1) * width / newWidth);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += pixel(sx, sy)[c];
            unsigned n = unsigned((x1 - x0) * (y1 - y0));
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            for (int c = 0; c < 4; ++c) out.pixel(x, y)[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

namespace {
struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
}  // namespace

bool savePng(const Image& image, const std::string& path, std::string* error) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        if (error) *error = "libpng: out of memory";
        return false;
    }
    // libpng reports errors by jumping back here. The file is opened before this point, so its
    // owner still closes it on this return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng: cannot encode " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.pixel(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool loadPng(const std::string& path, Image& image, std::string* error) {
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&read, path.c_str())) {
        if (error) *error = path + ": " + read.message;
        return false;
    }
    read.format = PNG_FORMAT_RGBA;
    Image out(int(read.width), int(read.height));
    // A row stride of 0 means tightly packed rows, as Image stores them. Decoding into a local
    // leaves the caller's image untouched on failure.
    if (!png_image_finish_read(&read, nullptr, out.rgba.data(), 0, nullptr)) {
        if (error) *error = path + ": " + read.message;
        png_image_free(&read);
        return false;
    }
    image = std::move(out);
    return true;
}

ImageDifference compareImages(const Image& a, const Image& b, int channelThreshold) {
    ImageDifference d;
    // Two empty pictures count as different, which also keeps the averages below from dividing by
    // zero.
    d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
    if (!d.sameSize) return d;
    double total = 0;
    size_t bad = 0, pixels = size_t(a.width) * size_t(a.height);
    for (size_t i = 0; i < pixels; ++i) {
        bool isBad = false;
        for (int c = 0; c < 4; ++c) {
            int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            total += diff;
            d.maxChannel = std::max(d.maxChannel, diff);
            if (diff > channelThreshold) isBad = true;
        }
        // A pixel counts once however many channels exceed the threshold; a difference equal to it
        // passes.
        if (isBad) ++bad;
    }
    d.meanAbsolute = total / double(pixels * 4);
    d.badPixelFraction = double(bad) / double(pixels);
    return d;
}

}  // namespace engine
