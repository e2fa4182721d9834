// The demo scene with 500 extra lit, shadow-casting meshes, 300 frames at 720 x 1280:
// with the GL backend offscreen (Mesa; SDL's offscreen driver when there is no display) and
// with the null backend (the scene side alone: culling, ordering, shadow fitting).
//
//   render_bench [--benchmark_filter=Gl]

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/demo/demo_orbit.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/runtime/runtime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr int kExtraMeshes = 500;
constexpr int kFrames = 300;

// The mesh and material indices cycle with lengths 3 and 5, which share no factor, so the crowd
// runs through all 15 pairings before one repeats. That keeps draws from collapsing into a few
// identical batches.
void addCrowd(engine::Engine& engine) {
    const char* meshes[] = {"builtin:cube", "builtin:sphere", "builtin:cylinder"};
    const char* materials[] = {"materials/level_0.json", "materials/level_3.json", "materials/level_6.json",
                               "materials/coral.json", "materials/mint.json"};
    for (int i = 0; i < kExtraMeshes; ++i) {
        auto o = engine.createObject("Crowd");
        // A 25 x 20 field on the ground in front of the camera.
        float x = float(i % 25) * 0.8f - 9.6f, z = float(i / 25) * 0.9f + 0.5f;
        // The column is i % 25 and the row i / 25, so x runs from -9.6 to 24 * 0.8 - 9.6 = 9.6 and
        // z from 0.5 to 19 * 0.9 + 0.5 = 17.6. Mesh 27, for example, is column 2, row 1: x = -8.0,
        // z = 1.4.
        o->transform().setPosition({x, 0.25f, z});
        o->transform().setLocalScale({0.4f, 0.4f, 0.4f});
        // Steps the yaw by 37 and wraps at 360, so neighbours face different ways yet each run
        // builds the same field.
        o->transform().setRotation(engine::Quaternion::euler(0, float(i * 37 % 360), 0));
        o->addComponent<engine::MeshFilter>()->mesh = engine.assets().load<engine::Mesh>(meshes[i % 3]);
        o->addComponent<engine::MeshRenderer>()->setSharedMaterial(engine.assets().load<engine::Material>(materials[i % 5]));
    }
}

void runFrames(benchmark::State& state, engine::Engine& engine, engine::RenderSystem& renderer) {
    for (auto _ : state) {
        engine.frame(1.0f / 60);
        // Inside the timed loop, so the time spent in finish() counts toward the frame that caused
        // it.
        renderer.backend().finish();
    }
    // Read once after the loop: the counters describe the last frame, not a sum or an average over
    // the run.
    auto stats = renderer.lastStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
}

// The demo scene and its crowd on a 720 x 1280 display of this kind, the renderer alone.
std::unique_ptr<engine::Runtime> prepare(engine::Display display) {
    render_demo::registerRenderDemoTypes(engine::TypeRegistry::global());
    engine::RuntimeOptions options;
    options.display = display;
    options.services = engine::RuntimeServices::none();
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.contentFolder = RENDER_DEMO_CONTENT_DIR;
    auto runtime = std::make_unique<engine::Runtime>(options);
    runtime->engine().loadSceneNow("RenderDemo");
    addCrowd(runtime->engine());
    return runtime;
}

void BM_DemoWith500MeshesGl(benchmark::State& state) {
    // Without a display SDL renders offscreen through EGL.
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto runtime = prepare(engine::Display::Window);
    engine::RenderSystem& renderer = *engine::RenderSystem::of(runtime->engine());
    if (renderer.backend().name() == "null") {
        state.SkipWithError("no GL context");
        return;
    }
    state.SetLabel(renderer.backend().name());
    runFrames(state, runtime->engine(), renderer);
}
BENCHMARK(BM_DemoWith500MeshesGl)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

void BM_DemoWith500MeshesNullBackend(benchmark::State& state) {
    auto runtime = prepare(engine::Display::Headless);
    runFrames(state, runtime->engine(), *engine::RenderSystem::of(runtime->engine()));
}
BENCHMARK(BM_DemoWith500MeshesNullBackend)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
