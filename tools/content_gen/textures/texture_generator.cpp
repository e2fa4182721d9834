/*
 * Paints square textures from recipe entries, saves each as a PNG and lists them in a JSON index.
 * generateTextures checks and names each entry, and makeTexture chooses a pattern by `kind` and
 * runs its shading function at every pixel centre. The patterns mix recipe colours with layered
 * TileNoise, except softDot, which depends on distance alone. All randomness comes from the
 * entry's seed, so an unchanged recipe repeats the same noise.
 */
#include "tools/content_gen/textures/texture_generator.h"

#include "tools/content_gen/output/json_values.h"
#include "tools/content_gen/output/png_file.h"
#include "tools/content_gen/random_stream.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace content {

namespace {

using Json = nlohmann::json;

// Tileable value noise: a random lattice of `cells` per side, smoothly interpolated, wrapping at the edges.
class TileNoise {
public:
    TileNoise(int cells, uint64_t seed) : cells_(cells), values_(size_t(cells * cells)) {
        RandomStream random(seed);
        for (auto& v : values_) v = random.uniform();
    }
    // u, v in [0, 1).
    double at(double u, double v) const {
        // With 4 cells, u = 0.95 gives x = 3.8: lattice column 3 blends with column 4, which wraps
        // to 0. That is how the right edge runs into the left one. Coordinates outside [0, 1) wrap
        // the same way, and floor keeps this right for negative ones.
        double x = u * cells_, y = v * cells_;
        int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        double fx = smooth(x - x0), fy = smooth(y - y0);
        auto lattice = [&](int i, int j) { return values_[size_t(wrap(j) * cells_ + wrap(i))]; };
        double a = lattice(x0, y0) + (lattice(x0 + 1, y0) - lattice(x0, y0)) * fx;
        double b = lattice(x0, y0 + 1) + (lattice(x0 + 1, y0 + 1) - lattice(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
    // Sum of octaves, in [0, 1].
    static double fractal(const std::vector<TileNoise>& octaves, double u, double v) {
        // Each octave counts half as much as the one before. Four octaves weigh 1, 0.5, 0.25 and
        // 0.125, and dividing by their total of 1.875 brings the sum back to [0, 1].
        double sum = 0, weight = 1, total = 0;
        for (const auto& o : octaves) {
            sum += o.at(u, v) * weight;
            total += weight;
            weight *= 0.5;
        }
        return sum / total;
    }

private:
    // The slope is zero at 0 and 1, so no creases show along the lattice lines.
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    // The remainder of a negative number is negative in C++, hence the second step: with 4 cells,
    // -1 becomes 3.
    int wrap(int i) const { return ((i % cells_) + cells_) % cells_; }
    int cells_;
    std::vector<double> values_;
};

// Cell counts double per octave: base 4 and count 4 give 4, 8, 16 and 32. Each octave has its own
// seed, so the lattices differ.
std::vector<TileNoise> octaves(int base, int count, uint64_t seed) {
    std::vector<TileNoise> out;
    for (int i = 0; i < count; ++i) out.emplace_back(base << i, seed + uint64_t(i));
    return out;
}

// A short list, a value that is not a string and bad hex all end in the same error, which names
// the index. The order of the tests matters, as each one makes the next legal.
engine::Color color(const Json& list, size_t i, const std::string& where) {
    engine::Color c;
    if (!list.is_array() || i >= list.size() || !list[i].is_string() || !engine::Color::fromHex(list[i].get<std::string>().c_str(), c))
        throw std::runtime_error(where + ": colors[" + std::to_string(i) + "] must be \"#rrggbb\"");
    return c;
}

struct Texture {
    int size = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
    // `pixels` must already hold size * size * channels bytes. Clamping stops colours brightened
    // above 1 from wrapping round to dark bytes, and alpha is stored only with four channels.
    void set(int x, int y, const engine::Color& c) {
        uint8_t* p = &pixels[(size_t(y) * size_t(size) + size_t(x)) * size_t(channels)];
        p[0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
        p[1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
        p[2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
        if (channels == 4) p[3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    }
};

Texture makeTexture(const Json& entry, const std::string& where) {
    const std::string kind = entry.value("kind", "");
    Texture t;
    t.size = entry.value("size", 128);
    // Checked before the buffer is allocated; the largest RGB texture takes 2048 * 2048 * 3 bytes,
    // about 12.6 million.
    if (t.size < 4 || t.size > 2048) throw std::runtime_error(where + ".size: 4 to 2048");
    const uint64_t seed = entry.value("seed", uint64_t(1));
    const Json colors = entry.value("colors", Json::array());
    t.channels = kind == "softDot" ? 4 : 3;
    t.pixels.assign(size_t(t.size) * size_t(t.size) * size_t(t.channels), 0);
    // Visits pixels row by row at their centres, so a size of 4 gives 0.125, 0.375, 0.625 and
    // 0.875. u and v stay inside (0, 1).
    auto each = [&](const std::function<engine::Color(double, double)>& shade) {
        for (int y = 0; y < t.size; ++y)
            for (int x = 0; x < t.size; ++x) t.set(x, y, shade((x + 0.5) / t.size, (y + 0.5) / t.size));
    };

    if (kind == "valueNoise") {
        auto n = octaves(4, 4, seed);
        each([&](double u, double v) {
            float g = float(TileNoise::fractal(n, u, v));
            return engine::Color{g, g, g, 1};
        });
    } else if (kind == "planks") {
        // Boards running along u, each with its own shade, fine grain and dark seams.
        const int boards = entry.value("boards", 4);
        auto grain = octaves(2, 3, seed);
        // The offset keeps the board shades on a different seed from the grain octaves, which use
        // seed to seed + 2.
        RandomStream random(seed + 99);
        std::vector<float> shades;
        for (int b = 0; b < boards; ++b) shades.push_back(float(random.range(0.85, 1.1)));
        engine::Color light = color(colors, 0, where), dark = color(colors, 1, where);
        each([&](double u, double v) {
            int b = std::min(boards - 1, int(v * boards));
            double within = v * boards - b;
            // The small factor on u stretches the grain along the board, and the shift by b gives
            // each board a different part of the noise. v * 4 goes past 1 and relies on the
            // lattice wrapping.
            double g = TileNoise::fractal(grain, u * 0.25 + b * 0.37, v * 4);
            // Nine half waves cross each board, and the noise bends them by up to six more.
            double streak = 0.5 + 0.5 * std::sin((v * boards * 9 + g * 6) * 3.14159);
            // The mix runs from 0.35 when g is 0 up to 1 when both streak and g are 1, so the pure
            // dark colour is left to the seams.
            engine::Color c = engine::Color::lerp(dark, light, float(0.35 + 0.5 * streak * g + 0.15 * g)) * shades[size_t(b)];
            // With 4 boards at size 128 a board is 32 pixels wide, and one pixel on each side
            // falls within the seam limits.
            if (within < 0.04 || within > 0.96) c = dark * 0.55f;
            c.a = 1;
            return c;
        });
    } else if (kind == "tiles") {
        const int tiles = entry.value("tiles", 4);
        auto dirt = octaves(8, 3, seed);
        engine::Color a = color(colors, 0, where), b = color(colors, 1, where), grout = color(colors, 2, where);
        each([&](double u, double v) {
            int i = int(u * tiles), j = int(v * tiles);
            double fu = u * tiles - i, fv = v * tiles - j;
            float d = float(0.9 + 0.2 * TileNoise::fractal(dirt, u, v));
            // Neighbouring tiles differ by one in i + j, which makes the checkerboard; the dirt
            // factor varies from 0.9 to 1.1.
            engine::Color c = ((i + j) % 2 ? a : b) * d;
            if (fu < 0.03 || fu > 0.97 || fv < 0.03 || fv > 0.97) c = grout;
            c.a = 1;
            return c;
        });
    } else if (kind == "speckle") {
        auto n = octaves(16, 3, seed);
        RandomStream random(seed + 7);
        engine::Color base = color(colors, 0, where), fleck = color(colors, 1, where);
        each([&](double u, double v) {
            double k = TileNoise::fractal(n, u, v);
            // Noise up to 0.35 stays pure base and from 0.975 is pure fleck; 0.6 gives a mix of
            // 0.4.
            engine::Color c = engine::Color::lerp(base, fleck, float(std::clamp((k - 0.35) * 1.6, 0.0, 1.0)));
            // One draw per pixel from a shared stream, so the picture depends on the order in
            // which `each` visits pixels.
            c = c * float(random.range(0.93, 1.05));
            c.a = 1;
            return c;
        });
    } else if (kind == "softDot") {
        // White with a round alpha falloff: particle sprites take their colour from the system.
        each([&](double u, double v) {
            // r reaches 1 at the middle of each side, and the corners beyond it clamp to zero
            // alpha. Halfway out, r = 0.5 gives 0.5 to the power 1.5, about 0.35.
            double r = std::hypot(u - 0.5, v - 0.5) * 2;
            float a = float(std::pow(std::clamp(1 - r, 0.0, 1.0), 1.5));
            return engine::Color{1, 1, 1, a};
        });
    } else {
        throw std::runtime_error(where + ".kind: unknown texture \"" + kind + "\"");
    }
    return t;
}

}  // namespace

void generateTextures(const std::filesystem::path& recipeFile, const std::filesystem::path& contentDir) {
    const std::string label = recipeFile.string();
    Json recipe = readJsonFile(recipeFile);
    if (!recipe.contains("textures") || !recipe["textures"].is_array()) throw std::runtime_error(label + ": missing \"textures\"");
    // The folder has to exist before the first PNG is written into it.
    std::filesystem::create_directories(contentDir / "textures");
    OrderedJson list = OrderedJson::array();
    for (size_t i = 0; i < recipe["textures"].size(); ++i) {
        const Json& entry = recipe["textures"][i];
        const std::string where = label + ": textures[" + std::to_string(i) + "]";
        if (!entry.contains("name") || !entry["name"].is_string()) throw std::runtime_error(where + ": missing \"name\"");
        Texture t = makeTexture(entry, where);
        const std::string path = "textures/" + entry["name"].get<std::string>() + ".png";
        std::string error;
        if (!writePng((contentDir / path).string(), t.size, t.size, t.channels, t.pixels.data(), error)) throw std::runtime_error(error);
        // The channel count decides both flags: four channels mark a sprite with alpha, three a
        // tiling texture.
        list.push_back({{"name", entry["name"]}, {"path", path}, {"size", t.size}, {"alpha", t.channels == 4}, {"tiles", t.channels == 3}});
    }
    std::string error;
    // The index comes after the loop, so a bad entry throws before it is written, while PNGs from
    // earlier entries stay on disk.
    if (!writeJsonFile(contentDir / "textures" / "index.json", OrderedJson{{"textures", list}}, error)) throw std::runtime_error(error);
}

}  // namespace content
