// The shredder loop headless with many items in play at once: ms per frame and peak memory.

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "foundation/app_data.h"
#include "game/register_game_types.h"
#include "shredder/breakable.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/rotate.h"
#include "shredder/shredder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>

namespace {

using namespace engine;

// Keeps `count` items alive in the machine: every frame, items that left are replaced.
void BM_ShredderItemsInPlay(benchmark::State& state) {
    const int count = int(state.range(0));
    ShredderGame::registerGameTypes();
    log::setMinimumLevel(LogLevel::Error);

    // Emptied before the runtime opens it, so files left by an earlier run or item count can't
    // carry over.
    auto folder = std::filesystem::temp_directory_path() / "shredder-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    RuntimeOptions options;
    options.display = Display::None;
    options.services.input = options.services.ui = false;
    options.contentFolder = SHREDDER_CONTENT_DIR;
    options.dataFolder = folder;
    options.device = DeviceFacts{.uniqueIdentifier = "bench-device-0001"};
    auto runtime = std::make_unique<Runtime>(options);
    Engine& e = runtime->engine();
    e.createObject("Progress")->addComponent<ShredderGame::AppData>();
    auto envObject = e.instantiate(e.templates().load("Environments/Environment1")->self(), nullptr);
    auto env = envObject->getComponent<ShredderGame::Environment>();
    env->shredder->revolutionsPerMinute = 30;

    int spawned = 0;
    auto topUp = [&] {
        // Finds only items below the environment object, which is why each new one is parented to
        // its transform; parented elsewhere it would go uncounted and be replaced again every
        // frame.
        int alive = int(envObject->getComponentsInChildren<ShredderGame::Breakable>().size());
        for (; alive < count; ++alive, ++spawned) {
            // The running total picks template and height, so both keep cycling across calls: item
            // 13 starts at 3.0 + 3 * 0.9 = 5.7, and heights stay within 3.0 to 11.1. The list must
            // not be empty, or the modulo divides by zero.
            auto& entry = env->breakables[size_t(spawned) % env->breakables.size()];
            Vector3 at{e.random().range(-1.8f, 1.8f), 3.0f + float(spawned % 10) * 0.9f, e.random().range(-0.9f, 0.9f)};
            auto item = e.instantiate(entry->itemTemplate->gameObjectRef(), at, e.random().rotation(), &envObject->transform());
            if (auto spin = item->getComponent<ShredderGame::Rotate>()) spin->setEnabled(false);
        }
    };
    topUp();
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60.0f);  // let the pile settle into the drums
    for (auto _ : state) {
        // Inside the timed loop, so the cost of spawning replacements counts towards the frame
        // time.
        topUp();
        e.frame(1.0f / 60.0f);
    }
    // A high-water mark for the whole process: it can't drop from one item count to the next.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["items"] = count;
    state.counters["spawned"] = spawned;
    state.counters["coins"] = ShredderGame::AppData::Coins();
    // The counters above need the live runtime; the static instances outlast it and are cleared
    // before the next item count builds its own.
    runtime.reset();
    ShredderGame::AppData::instance.reset();
    ShredderGame::Environment::instance.reset();
    std::filesystem::remove_all(folder);
}
// A fixed 600 frames gives every count the same 10 simulated seconds.
BENCHMARK(BM_ShredderItemsInPlay)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
