// content-gallery: a scene with every generated item, intact and exploded side by side, drawn by
// the engine's renderer, written as a screenshot. Needs a GL context (xvfb-run on servers):
//   xvfb-run -a -s "-screen 0 1920x1200x24" content-gallery --content build/content --screenshot gallery.png
// (sanitizer builds: ASAN_OPTIONS=detect_leaks=0, the system GL driver keeps a few allocations)

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/runtime/engine_types.h"
#include "engine/runtime/runtime.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;

// A file that cannot be opened yields empty text, which the parser rejects by throwing.
Json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Serves both the intact items and the single shards; for a shard the position is relative to its
// parent object.
Json meshObject(const std::string& name, const std::string& mesh, const Json& position) {
    return {{"name", name},
            {"transform", {{"position", position}}},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
              {{"type", "MeshRenderer"}, {"fields", {{"materials", {"Materials/Item.json"}}, {"castShadows", false}}}}}}};
}

// Items in rows, each as a pair of cells: intact on the left, its shards pushed apart on the right.
Json galleryScene(const std::filesystem::path& content, int columns, float cell, float explode, float& width, float& height) {
    // Builds the scene objects and also reports the grid's size through width and height, which
    // the caller needs to place the camera.
    Json objects = Json::array();
    const Json index = readJson(content / "items/index.json");
    const int count = int(index["items"].size());
    // Rounds up so a partly filled last row counts: 13 items in 6 columns give (13 + 5) / 6 = 3
    // rows.
    const int rows = (count + columns - 1) / columns;
    // Two cells per item, so 6 columns of 2.4 units make a grid 28.8 wide.
    width = float(columns) * 2 * cell;
    height = float(rows) * cell;
    for (int i = 0; i < count; ++i) {
        const Json item = readJson(content / index["items"][size_t(i)]["description"].get<std::string>());
        const Json& size = item["bounds"]["size"];
        const float largest = std::max({size[0].get<float>(), size[1].get<float>(), size[2].get<float>()});
        // Brings items of any size to the same one: the largest side takes 62% of a cell. The rest
        // leaves room for the exploded copy, whose shard centres move out by the explode factor.
        const float scale = cell * 0.62f / largest;
        // Cell centres, with the grid centred on zero. At width 28.8 the first item sits at 1.2 -
        // 14.4 = -13.2, its exploded copy one cell right at -10.8, and the next item at -8.4.
        const float x = (float(i % columns) * 2 + 0.5f) * cell - width * 0.5f;
        // Rows run downwards from the top: three rows of 2.4 lie at y = 2.4, 0 and -2.4.
        const float y = height * 0.5f - (float(i / columns) + 0.5f) * cell;
        Json intact = meshObject(item["code"].get<std::string>(), item["mesh"], {x, y, 0});
        intact["transform"]["rotation"] = item["icon"]["rotation"];
        intact["transform"]["scale"] = {scale, scale, scale};
        // A parent without a mesh of its own. It carries the same rotation and scale as the intact
        // item, so the shard offsets below can stay in the item's own units and the pair is seen
        // from the same angle.
        Json broken = {{"name", item["code"].get<std::string>() + " exploded"},
                       {"transform", {{"position", {x + cell, y, 0}}, {"rotation", item["icon"]["rotation"]}, {"scale", {scale, scale, scale}}}},
                       {"children", Json::array()}};
        for (const auto& shard : item["shards"]) {
            // Pushes the shard away from the item's origin in proportion to its distance: at a
            // factor of 1.45 a centre at 0.2 moves to 0.29, while one at the origin stays put.
            const Json& c = shard["center"];
            broken["children"].push_back(meshObject(shard["name"], shard["mesh"],
                                                    {c[0].get<float>() * explode, c[1].get<float>() * explode, c[2].get<float>() * explode}));
        }
        objects.push_back(intact);
        objects.push_back(broken);
    }
    return objects;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Every generated item, intact and exploded, drawn by the engine"};
    engine::RuntimeOptions options;
    options.display = engine::Display::Window;
    options.services = engine::RuntimeServices::none();
    options.services.input = true;
    // A reference into the options, so the width and height parsed from the command line land
    // there directly. The values set here are the defaults and must come before parsing.
    engine::WindowOptions& window = options.window;
    window.width = 1920;
    window.height = 1100;
    window.hidden = true;
    window.resizable = false;
    options.fixedFrameTime = 1.0f / 60;
    std::string content, screenshot;
    int columns = 6;
    app.add_option("--content", content, "Generated content folder")->required();
    app.add_option("--screenshot", screenshot, "PNG file to write")->required();
    app.add_option("--columns", columns, "Items per row");
    app.add_option("--width", window.width, "Image width");
    app.add_option("--height", window.height, "Image height");
    // Returns from main with the parser's exit code on bad arguments or a help request, so the
    // paths below are known to be given.
    CLI11_PARSE(app, argc, argv);
    options.contentFolder = content;

    float width = 0, height = 0;
    const float cell = 2.4f;
    // Must run before the camera is placed, because it fills in width and height.
    Json objects = galleryScene(content, columns, cell, 1.45f, width, height);
    // Frame the grid from the front with a little margin.
    const float fov = 30;
    const float aspect = float(window.width) / float(window.height);
    // The height the view must cover. A wide grid is limited by its width instead: 28.8 at 1920 by
    // 1100 needs 28.8 / 1.745 = 16.5, more than three rows' 7.2, and the margin makes it 17.16.
    const float fit = std::max(height, width / aspect) * 1.04f;
    // Half the covered height over the tangent of half the field of view, converted to radians:
    // 8.58 / tan(15 degrees) is about 32 units.
    const float distance = fit * 0.5f / std::tan(fov * 0.5f * 3.14159265f / 180);
    // The grid lies at z = 0 and the camera stands back along negative z. The far plane grows with
    // the distance, so a larger grid stays within the clip range.
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"transform", {{"position", {0, 0, -distance}}}},
                       {"components",
                        {{{"type", "Camera"},
                          {"fields", {{"fieldOfView", fov}, {"nearClipPlane", 1}, {"farClipPlane", distance * 3},
                                      {"clearFlags", "SolidColor"}, {"backgroundColor", "#DCE3EC"}}}}}}});
    // The id is what the render settings below refer to as their sun, so the two strings must
    // match.
    objects.push_back({{"name", "Sun"},
                       {"id", "sun"},
                       {"transform", {{"rotation", {40, -30, 0}}}},
                       {"components", {{{"type", "Light"}, {"fields", {{"color", "#FFFFFF"}, {"intensity", 1.0}, {"shadows", "None"}}}}}}});
    objects.push_back({{"name", "Look"},
                       {"components",
                        {{{"type", "SceneRenderSettings"},
                          {"fields", {{"fog", false}, {"ambientMode", "Flat"}, {"ambientLight", "#8A9099"}, {"sun", {{"ref", "sun"}}}}}}}}});

    // The scene text names its components by type, so the types are registered before it is
    // loaded.
    engine::registerEngineTypes(engine::TypeRegistry::global());
    engine::Runtime runtime(options);
    // The scene exists just in memory and is passed as JSON text; no scene file is written.
    if (!runtime.engine().loadSceneFromText("Gallery", Json{{"objects", objects}}.dump(), "gallery")) return 1;
    runtime.run({.frames = 3, .screenshotFile = screenshot});
    // Logged problems make the exit code 1 even after the run has finished, so a calling script
    // can notice them.
    return engine::log::problems().empty() ? 0 : 1;
}
