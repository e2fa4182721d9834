// A shredder level drawn at 720 x 1280 by the GL backend offscreen (Mesa's software rasteriser
// where there is no GPU): idle, and busy with at least 60 loose shards in the machine. Each case
// runs with the render savings on and off (RenderSystem::setSavings), so one run prints both
// side by side: wall time per frame, the CPU time of all threads per frame (the rasteriser's
// threads included; steadier on a shared machine), draw calls and triangles.
//
//   bench_level_render [--benchmark_filter=Busy]

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "foundation/app_data.h"
#include "game/register_game_types.h"
#include "shredder/breakable.h"
#include "shredder/breakable_shard.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/rotate.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace {

using namespace engine;

constexpr int kFrames = 120;
constexpr int kLooseShards = 60;

// Loose shards hang from the environment; unbroken ones stay inside their items.
double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int looseShards() {
    int n = 0;
    for (const auto& shard : ShredderGame::Environment::instance->gameObject().getComponentsInChildren<ShredderGame::BreakableShard>())
        if (shard->broken) ++n;
    return n;
}

// Drops an item into the hopper every half second while fewer than `target` shards are
// loose; the drums break them as in play.
void keepShardsLoose(Engine& e, int target, int frame, int& spawned) {
    auto& env = ShredderGame::Environment::instance;
    if (frame % 30 != 0 || looseShards() >= target) return;
    auto& entry = env->breakables[size_t(spawned++) % env->breakables.size()];
    Vector3 at{e.random().range(-1.0f, 1.0f), 4.0f, e.random().range(-0.5f, 0.5f)};
    auto item = e.instantiate(entry->itemTemplate->gameObjectRef(), at, e.random().rotation(), &env->transform());
    if (auto spin = item->getComponent<ShredderGame::Rotate>()) spin->setEnabled(false);
}

void runLevel(benchmark::State& state, bool busy) {
    const bool savings = state.range(0) != 0;
    if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ShredderGame::registerGameTypes();
    log::setMinimumLevel(LogLevel::Error);
    auto folder = std::filesystem::temp_directory_path() / "shredder-level-render-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    RuntimeOptions options;
    options.display = Display::Window;
    options.window.hidden = true;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.services.audio = options.services.input = options.services.ui = false;
    options.contentFolder = SHREDDER_CONTENT_DIR;
    options.dataFolder = folder;
    options.seed = 7;
    options.device = DeviceFacts{};
    options.device->uniqueIdentifier = "bench-device-0002";
    auto runtime = std::make_unique<Runtime>(options);
    Engine& e = runtime->engine();
    RenderSystem& renderer = *RenderSystem::of(e);
    if (renderer.backend().name() == "null") {
        state.SkipWithError("no GL context");
        return;
    }
    renderer.setSavings(savings);
    e.loadSceneNow("ShredderSandbox");
    if (auto dropper = e.find("Dropper")) dropper->setActive(false);

    int spawned = 0;
    int frame = 0;
    for (; frame < 600 && busy && looseShards() < kLooseShards; ++frame) {
        keepShardsLoose(e, kLooseShards, frame, spawned);
        e.frame(1.0f / 60);
    }
    int fewest = busy ? looseShards() : 0;
    double looseSum = 0;
    double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        if (busy) {
            state.PauseTiming();
            keepShardsLoose(e, kLooseShards, frame++, spawned);
            fewest = std::min(fewest, looseShards());
            looseSum += looseShards();
            state.ResumeTiming();
        }
        e.frame(1.0f / 60);
        renderer.backend().finish();
    }
    double cpu = processCpuSeconds() - cpuStart;
    auto stats = renderer.lastStats();
    // The rasteriser's threads too: steadier than wall time on a busy machine.
    state.counters["all_threads_cpu_ms"] = cpu * 1000 / double(state.iterations());
    state.SetLabel(savings ? "savings on" : "savings off");
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["shadow_draw_calls"] = stats.shadowDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.counters["loose_min"] = fewest;
    state.counters["loose_mean"] = looseSum / double(state.iterations());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    runtime.reset();
    ShredderGame::AppData::instance.reset();
    ShredderGame::Environment::instance.reset();
    std::filesystem::remove_all(folder);
}

void BM_LevelIdle(benchmark::State& state) { runLevel(state, false); }
void BM_LevelBusy(benchmark::State& state) { runLevel(state, true); }

BENCHMARK(BM_LevelIdle)->ArgName("savings")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelBusy)->ArgName("savings")->Arg(0)->Arg(1)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
