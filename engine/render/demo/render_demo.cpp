// render-demo: the renderer's showcase scene (lit ground, shapes in level colours, soft
// shadows, fog, gradient sky, a particle burst and a trail) in a window, or hidden for a
// screenshot:  render-demo --frames 40 --screenshot demo.png [--hidden] [--width W --height H]

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/input/input.h"
#include "engine/render/demo/demo_orbit.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/render/window_loop.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App app{"Renderer showcase scene"};
    engine::WindowOptions window;
    engine::LoopOptions loop;
    std::string content = RENDER_DEMO_CONTENT_DIR;
    app.add_option("--frames", loop.maxFrames, "Quit after this many frames");
    app.add_option("--screenshot", loop.screenshotPath, "Write the last frame to this PNG file");
    app.add_option("--width", window.width, "Window width");
    app.add_option("--height", window.height, "Window height");
    app.add_flag("--hidden", window.hidden, "Render without showing the window");
    app.add_flag("--headless", window.headless, "No window, null renderer");
    app.add_option("--content", content, "Demo content folder");
    CLI11_PARSE(app, argc, argv);
    if (!loop.screenshotPath.empty() || window.hidden) loop.fixedFrameTime = 1.0f / 60;

    render_demo::registerRenderDemoTypes(engine::TypeRegistry::global());
    engine::Engine engine;
    engine.setContentRoot(content);
    auto win = engine::createWindow(window);
    engine::Input::install(engine);
    engine::RenderSystem::install(engine, win->renderBackend());
    win->syncScreen(engine);
    if (!engine.loadSceneNow("RenderDemo")) return 1;
    engine.setTargetFrameRate(60);
    int64_t frames = engine::runWindowLoop(engine, *win, loop);
    auto stats = engine::RenderSystem::of(engine)->lastStats();
    engine::log::info(engine::format("render-demo: {0} frames, {1} draw calls in the last one", frames, stats.drawCalls));
    engine.shutdown();
    return engine::log::problems().empty() ? 0 : 1;
}
