// render-demo: the renderer's showcase scene (lit ground, shapes in level colours, soft
// shadows, fog, gradient sky, a particle burst and a trail) in a window, or hidden for a
// screenshot:  render-demo --frames 40 --screenshot demo.png [--hidden] [--width W --height H]

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/render/demo/demo_orbit.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"

#include <CLI/CLI.hpp>

// Parses the command line into runtime options, registers the demo's component types, runs the
// "RenderDemo" scene and turns the outcome into an exit code. The options are complete before the
// Runtime is built from them, and the types are in the global registry before the runtime that
// runs the scene exists. The run settings travel separately in `run`, which takes a frame count or
// screenshot file only when one was given.
int main(int argc, char** argv) {
    CLI::App app{"Renderer showcase scene"};
    engine::RuntimeOptions options;
    options.display = engine::Display::Window;
    options.services = engine::RuntimeServices::none();
    options.services.input = true;
    options.contentFolder = RENDER_DEMO_CONTENT_DIR;
    engine::RuntimeRun run;
    run.firstScene = "RenderDemo";
    int64_t frames = -1;
    std::string screenshot;
    bool headless = false;
    app.add_option("--frames", frames, "Quit after this many frames");
    app.add_option("--screenshot", screenshot, "Write the last frame to this PNG file");
    app.add_option("--width", options.window.width, "Window width");
    app.add_option("--height", options.window.height, "Window height");
    app.add_flag("--hidden", options.window.hidden, "Render without showing the window");
    app.add_flag("--headless", headless, "No window, null renderer");
    app.add_option("--content", options.contentFolder, "Demo content folder");
    CLI11_PARSE(app, argc, argv);
    if (headless) options.display = engine::Display::Headless;
    // The default of -1 means no limit was asked for, so run.frames stays as it was; --frames 0 is
    // passed on as a real count.
    if (frames >= 0) run.frames = frames;
    if (!screenshot.empty()) run.screenshotFile = screenshot;
    // A hidden or captured run steps 1/60 s per frame, whatever the machine's speed: 40 frames are
    // always about 0.67 s of scene time.
    if (!screenshot.empty() || options.window.hidden) options.fixedFrameTime = 1.0f / 60;

    render_demo::registerRenderDemoTypes(engine::TypeRegistry::global());
    engine::Runtime runtime(options);
    runtime.engine().setTargetFrameRate(60);
    engine::RenderSystem* renderer = engine::RenderSystem::of(runtime.engine());
    engine::RunResult result = runtime.run(run);
    if (result.exitCode != 0) return 1;
    engine::log::info(engine::format("render-demo: {0} frames, {1} draw calls in the last one", result.frames,
                                     renderer->lastStats().drawCalls));
    // A run that ended normally still fails the process if problems were logged, so a script can
    // rely on the exit code alone.
    return engine::log::problems().empty() ? 0 : 1;
}
