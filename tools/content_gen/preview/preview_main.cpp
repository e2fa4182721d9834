// content-preview: draws generated content on the CPU for a visual check.
//   content-preview items   --content DIR --out gallery.png   every item intact and exploded
//   content-preview machine --content DIR --out machine.png   the machine from two sides
//   content-preview spiral  --content DIR --out spiral.png    arc pieces, ball, cylinder and base
//   content-preview sounds  --content DIR --out sounds.png    waveform and spectrogram of every sound

#include "tools/content_gen/audio/spectrum.h"
#include "tools/content_gen/audio/wav_file.h"
#include "tools/content_gen/output/json_values.h"
#include "tools/content_gen/preview/software_raster.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using engine::Vector3;

namespace {

// The path is relative to the content root, as stored in the JSON files, and is what the error
// text shows.
engine::MeshData loadContentMesh(const fs::path& root, const std::string& relative) {
    engine::MeshData mesh;
    std::string error;
    if (!engine::loadMesh((root / relative).string(), mesh, &error)) throw std::runtime_error(relative + ": " + error);
    return mesh;
}

Vector3 vec(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

const engine::Color kSkyTop{0.93f, 0.95f, 0.98f, 1}, kSkyBottom{0.72f, 0.76f, 0.82f, 1};

// The view direction points from the camera to the item, so the camera stands at minus direction
// times distance and looks at the origin. The exploded view moves it back by 1.55 to keep the
// spread shards in the picture.
void drawItem(content::RasterImage& image, const fs::path& root, const nlohmann::json& item, bool exploded) {
    Vector3 direction = vec(item["icon"]["cameraDirection"]).normalized();
    float distance = item["icon"]["cameraDistance"].get<float>() * (exploded ? 1.55f : 1.0f);
    content::PreviewCamera camera{direction * -distance, Vector3::zero(), 30};
    if (!exploded) {
        content::drawMesh(image, camera, loadContentMesh(root, item["mesh"]), Vector3::zero());
        return;
    }
    // Shard vertices lie around the shard's own centre, so scaling only the centre pushes shards
    // apart without enlarging them: a centre at x = 0.2 is drawn at 0.29.
    for (const auto& shard : item["shards"])
        content::drawMesh(image, camera, loadContentMesh(root, shard["mesh"]), vec(shard["center"]) * 1.45f);
}

void galleryOfItems(const fs::path& root, const std::string& out, int cell, int columns) {
    nlohmann::json index = content::readJsonFile(root / "items/index.json");
    const auto& items = index["items"];
    int count = int(items.size());
    // Rounds up, so a last row that is only partly filled still gets space: 9 items in 4 columns
    // need (9 + 3) / 4 = 3 rows.
    int rows = (count + columns - 1) / columns;
    // Twice the columns, because an item takes two tiles, intact on the left and exploded on the
    // right.
    content::RasterImage sheet(columns * cell * 2, rows * cell);
    sheet.clear(engine::Color::white(), engine::Color::white());
    for (int i = 0; i < count; ++i) {
        nlohmann::json item = content::readJsonFile(root / items[size_t(i)]["description"].get<std::string>());
        for (int e = 0; e < 2; ++e) {
            content::RasterImage tile(cell, cell);
            tile.clear(kSkyTop, kSkyBottom);
            drawItem(tile, root, item, e == 1);
            // Item 5 with 4 columns and 200 pixel cells goes to row 1, column 1: its tiles start
            // at x = 400 and x = 600, both at y = 200.
            sheet.blit(tile, ((i % columns) * 2 + e) * cell, (i / columns) * cell);
        }
    }
    std::string error;
    if (!content::savePreviewPng(sheet, out, error)) throw std::runtime_error(error);
}

// Draws every {"mesh", "position"} entry found anywhere in a description.
void drawPlaced(content::RasterImage& image, const content::PreviewCamera& camera, const fs::path& root,
                const nlohmann::json& node, const Vector3& origin) {
    // Positions add up on the way down, so a child is placed relative to its parent. An entry with
    // "preview" set to false is not drawn itself, but its children are still visited.
    if (node.is_object()) {
        Vector3 here = origin;
        if (node.contains("position")) here = origin + vec(node["position"]);
        if (node.contains("mesh") && node["mesh"].is_string() && node.value("preview", true))
            content::drawMesh(image, camera, loadContentMesh(root, node["mesh"]), here);
        // Hull point lists are skipped because they hold nothing to draw. Other structured members
        // are searched whatever their key, so new nesting in a description needs no change here.
        for (const auto& [key, value] : node.items())
            if (value.is_structured() && key != "hull") drawPlaced(image, camera, root, value, here);
    } else if (node.is_array()) {
        // An array has no position of its own and hands the origin on unchanged. Plain numbers
        // inside it match neither branch and end the recursion.
        for (const auto& value : node) drawPlaced(image, camera, root, value, origin);
    }
}

// Each view is a pair of camera position and target point. The same description is drawn once per
// view, and the tiles run from left to right in list order.
void viewsOf(const fs::path& root, const std::string& description, const std::string& out, int cell,
             const std::vector<std::pair<Vector3, Vector3>>& views) {
    nlohmann::json model = content::readJsonFile(root / description);
    content::RasterImage sheet(cell * int(views.size()), cell);
    for (size_t v = 0; v < views.size(); ++v) {
        content::RasterImage tile(cell, cell);
        tile.clear(kSkyTop, kSkyBottom);
        content::PreviewCamera camera{views[v].first, views[v].second, 35};
        drawPlaced(tile, camera, root, model, Vector3::zero());
        sheet.blit(tile, int(v) * cell, 0);
    }
    std::string error;
    if (!content::savePreviewPng(sheet, out, error)) throw std::runtime_error(error);
}

// Solid pieces stacked by length, bad pieces beside them, the ball on top and the base below.
void spiralSheet(const fs::path& root, const std::string& out, int cell) {
    nlohmann::json spiral = content::readJsonFile(root / "spiral/spiral.json");
    // Builds a made-up scene in the same "mesh" and "position" form as a real description, so
    // drawPlaced can render it.
    nlohmann::json scene = nlohmann::json::array();
    // Relies on the child order in spiral.json: child 2 carries the mesh shown here, and child 1
    // holds the pieces used for the debris below.
    auto meshOf = [](const nlohmann::json& piece) { return piece["children"][2]["mesh"]; };
    // Each piece sits 0.5 below the one before, so the third is at y = -1. The bad pieces use the
    // same steps at x = 5.5.
    for (size_t i = 0; i < spiral["platforms"].size(); ++i)
        scene.push_back({{"mesh", meshOf(spiral["platforms"][i])}, {"position", {0, -0.5 * double(i), 0}}});
    for (size_t i = 0; i < spiral["badPlatforms"].size(); ++i)
        scene.push_back({{"mesh", meshOf(spiral["badPlatforms"][i])}, {"position", {5.5, -0.5 * double(i), 0}}});
    scene.push_back({{"mesh", spiral["ball"]["mesh"]}, {"position", spiral["ball"]["restPosition"]}});
    scene.push_back({{"mesh", spiral["base"]["mesh"]}, {"position", {0, -6.5, 0}}});
    scene.push_back({{"mesh", spiral["cylinder"]["mesh"]}, {"position", {0, 1, 0}}});
    nlohmann::json debris = nlohmann::json::array();
    // Shows the last platform's pieces pulled apart: x and z are scaled by 1.3 and the group is
    // moved under the bad pieces. A piece at (1, 0, 2) goes to (6.8, -4.5, 2.6). The platform list
    // must not be empty.
    for (const auto& piece : spiral["platforms"].back()["children"][1]["pieces"])
        debris.push_back({{"mesh", piece["mesh"]}, {"position", {piece["position"][0].get<double>() * 1.3 + 5.5, piece["position"][1].get<double>() - 4.5,
                                                               piece["position"][2].get<double>() * 1.3}}});
    // The debris goes in as one nested array, which drawPlaced walks like the rest.
    scene.push_back(debris);
    // The second view looks almost straight down. The offset of 0.01 in z keeps it off the exact
    // vertical, where a look-at with a y up vector has no defined sideways direction.
    const std::vector<std::pair<Vector3, Vector3>> views = {{{-2, 6, -12}, {2.7f, -3, 0}}, {{2.7f, 16, -0.01f}, {2.7f, -3, 0}}};
    content::RasterImage sheet(cell * int(views.size()), cell);
    for (size_t v = 0; v < views.size(); ++v) {
        content::RasterImage tile(cell, cell);
        tile.clear(kSkyTop, kSkyBottom);
        drawPlaced(tile, content::PreviewCamera{views[v].first, views[v].second, 40}, root, scene, Vector3::zero());
        sheet.blit(tile, int(v) * cell, 0);
    }
    std::string error;
    if (!content::savePreviewPng(sheet, out, error)) throw std::runtime_error(error);
}

// One row per sound (its first variant): the waveform's envelope over a spectrogram (0 to 11 kHz, 250 px per second).
void soundSheet(const fs::path& root, const std::string& out) {
    nlohmann::json index = content::readJsonFile(root / "sounds/index.json");
    std::vector<std::string> files;
    for (const auto& sound : index["sounds"]) files.push_back(sound["files"][0]["path"]);
    // 1000 pixels at 250 per second show the first 4 seconds. In each row the top 40 pixels hold
    // the waveform and the rest the spectrogram and a dividing line.
    const int rowHeight = 150, wave = 40, width = 1000, pixelsPerSecond = 250;
    content::RasterImage sheet(width, rowHeight * int(files.size()));
    sheet.clear(engine::Color::white(), engine::Color::white());
    for (size_t row = 0; row < files.size(); ++row) {
        content::WavInfo wav;
        std::string error;
        if (!content::readWav((root / files[row]).string(), wav, error)) throw std::runtime_error(error);
        const int top = int(row) * rowHeight;
        // Samples per pixel column, rounded down: 44100 / 250 gives 176.
        const size_t perPixel = size_t(wav.sampleRate / pixelsPerSecond);
        for (int x = 0; x < width; ++x) {
            size_t from = size_t(x) * perPixel;
            // Columns after the end of the sound stay white.
            if (from >= wav.samples.size()) break;
            float peak = 0;
            for (size_t i = from; i < std::min(from + perPixel, wav.samples.size()); ++i) peak = std::max(peak, std::fabs(wav.samples[i]));
            int h = int(peak * (wave / 2 - 1));
            for (int y = wave / 2 - h; y <= wave / 2 + h; ++y) {
                uint8_t* p = &sheet.rgb[(size_t(top + y) * size_t(width) + size_t(x)) * 3];
                p[0] = 40, p[1] = 90, p[2] = 160;
            }
            // At 44100 Hz the 1024 sample window is much longer than a column's 176 samples, so
            // adjacent columns overlap and the picture changes smoothly.
            auto spectrum = content::magnitudeSpectrum(wav.samples, from, 1024);
            const int bands = rowHeight - wave - 4;
            for (int b = 0; b < bands; ++b) {
                // There are 106 bands, so band 53 reads bin 256 and the last one bin 507.
                size_t bin = size_t(double(b) / bands * 512);  // bins of 43 Hz: 0 to 11 kHz
                // The small addend keeps the logarithm finite for an empty bin, which comes out at
                // about -180 dB.
                double db = 20 * std::log10(spectrum[bin] + 1e-9);
                // Maps -60 dB to 0 and +10 dB to 255, clamping what lies outside; -25 dB gives
                // 127.
                int v = std::clamp(int((db + 60) / 70 * 255), 0, 255);
                uint8_t* p = &sheet.rgb[(size_t(top + rowHeight - 3 - b) * size_t(width) + size_t(x)) * 3];
                // Quiet is pure blue (0, 0, 255) and loud is orange (255, 204, 102).
                p[0] = uint8_t(v), p[1] = uint8_t(v * 0.8), p[2] = uint8_t(255 - v * 0.6);
            }
        }
        // A black line on the last pixel row separates this sound from the next.
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &sheet.rgb[(size_t(top + rowHeight - 1) * size_t(width) + size_t(x)) * 3];
            p[0] = p[1] = p[2] = 0;
        }
    }
    std::string error;
    if (!content::savePreviewPng(sheet, out, error)) throw std::runtime_error(error);
}

}  // namespace

// Returns 0 when the picture was written, 1 when loading, drawing or saving threw, 2 for an
// unknown view name, and CLI11's own code for bad arguments. The view name is a plain text option,
// so it is checked only in the branches below.
int main(int argc, char** argv) {
    CLI::App app{"Draws generated content for a visual check"};
    std::string what, contentDir, out;
    int cell = 200, columns = 4;
    app.add_option("what", what, "items | machine | spiral | sounds")->required();
    app.add_option("--content", contentDir, "Content folder")->required();
    app.add_option("--out", out, "PNG file to write")->required();
    app.add_option("--cell", cell, "Tile size in pixels");
    app.add_option("--columns", columns, "Items per row");
    CLI11_PARSE(app, argc, argv);
    try {
        if (what == "items") {
            galleryOfItems(contentDir, out, cell, columns);
        } else if (what == "machine") {
            // Machine and spiral tiles are twice the --cell size, because they show a whole scene
            // and not a single item. The three views are a raised corner view, one from nearly
            // straight above and one from the +X side, where the motor housing is.
            viewsOf(contentDir, "machine/machine.json", out, cell * 2,
                    {{{-7, 6, -8}, {0, 0.5f, 0}}, {{0, 9, -0.01f}, {0, 0, 0}}, {{8, 2, 0}, {0, 0.5f, 0}}});
        } else if (what == "sounds") {
            soundSheet(contentDir, out);
        } else if (what == "spiral") {
            spiralSheet(contentDir, out, cell * 2);
        } else {
            std::fprintf(stderr, "content-preview: unknown view \"%s\"\n", what.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "content-preview: %s\n", e.what());
        return 1;
    }
    return 0;
}
