// The spiral tower headless on the shipped scene: building a 100-platform tower at Impossible,
// and frames of play on it with the tower turning under the ball (ms per frame, peak memory).

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "game/register_game_types.h"
#include "localization/localization_manager.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_platform.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>

namespace {

using namespace engine;
using Tower = Gyrelle::Gyrelle;

constexpr float kFrame = 1.0f / 60.0f;

// A runtime on the build's content with the "Gyrelle" scene loaded and started.
struct GyrelleRun {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "spiral-bench";
    std::unique_ptr<Runtime> runtime;

    GyrelleRun() {
        ShredderGame::registerGameTypes();
        log::setMinimumLevel(LogLevel::Error);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        RuntimeOptions options;
        options.display = Display::None;
        options.services.audio = false;
        options.contentFolder = SHREDDER_CONTENT_DIR;
        options.dataFolder = folder;
        options.device = DeviceFacts{.uniqueIdentifier = "bench-device-0002"};
        options.seed = 3;
        runtime = std::make_unique<Runtime>(options);
        engine().loadSceneNow("Gyrelle");
        runtime->frames(2, kFrame);
    }
    ~GyrelleRun() {
        runtime.reset();
        Tower::registered.reset();
        LocalizationManager::ResetSharedState();
        std::filesystem::remove_all(folder);
    }
    Engine& engine() { return runtime->engine(); }
    Input& input() { return *runtime->input(); }
    Tower& tower() { return *Tower::instance(engine()); }
};

void reportMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_GyrelleBuild100Impossible(benchmark::State& state) {
    GyrelleRun run;
    Tower& t = run.tower();
    t.difficulty = Tower::Difficulty::Impossible;
    for (auto _ : state) {
        state.PauseTiming();
        t.ClearPlatforms();
        t.numberOfPlatforms = 100;
        state.ResumeTiming();
        t.Build();
    }
    state.counters["platforms"] = t.platformParent->childCount();
    reportMemory(state);
}
BENCHMARK(BM_GyrelleBuild100Impossible)->Unit(benchmark::kMillisecond)->Iterations(20);

// 600 frames of play: the tower turns under a finger dragged unevenly to the right; a broken ball
// continues past the platform it broke on, as after a rewarded video.
void BM_GyrellePlay100Impossible(benchmark::State& state) {
    GyrelleRun run;
    Tower& t = run.tower();
    t.difficulty = Tower::Difficulty::Impossible;
    t.ClearPlatforms();
    t.numberOfPlatforms = 100;
    t.Build();
    Gyrelle::HelixBall& ball = *t.ball;
    int breaks = 0;
    t.onHitBadPlatform.addListener([&] {
        ++breaks;
        t.platforms[size_t(t.platformsPassed)]->Explode();
        ++t.platformsPassed;
        ball.ballRenderer()->setEnabled(true);
        ball.SkipPlatform();
        ball.skippedPlatforms = 0;
        ball.velocity = 0;
        ball.chunks->setActive(false);
    });
    t.onWon.addListener([&] { t.gameActive = false; });
    t.onTargetNotReached.addListener([&] { t.gameActive = false; });
    run.input().pushTouch(0, TouchPhase::Began, {100, 600});
    float x = 100;
    for (auto _ : state) {
        // An uneven drag, so that the ball meets every part of the rings.
        x += run.engine().random().range(0.0f, 24.0f);
        run.input().pushTouch(0, TouchPhase::Moved, {x, 600});
        run.engine().frame(kFrame);
    }
    state.counters["platforms_passed"] = t.platformsPassed;
    state.counters["score"] = t.score;
    state.counters["breaks"] = breaks;
    reportMemory(state);
}
BENCHMARK(BM_GyrellePlay100Impossible)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
