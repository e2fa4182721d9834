// How long a scene takes to start and what it holds in memory, each run in a process of its own.
//
//   bench_startup [--window] [--repeat N] [--scene NAME]... [--level N]
//
// A run builds the runtime, loads the scene and plays its first frame (the start steps). Columns:
// runtime set-up, scene load and first frame in seconds (wall clock), meshes read from the content
// folder and the process's peak resident memory. Default scenes: "Consent" (the runtime's own
// cost) and "Main". Main runs twice in turns: "today" reads every level environment with the
// scene, as the menu did before its environments were read on first use; "new" leaves them to
// the first level. --window opens a hidden GL window (run under a display or xvfb); without it
// the run is headless (null window and renderer).
//
// A second table starts level N (default 16) from the menu (tutorial done) and throws the tray's
// first item 0.5 s later, as a tap does: the level start (its call and frame), the worst frame
// after it, the throw's frame, meshes read and peak memory. "today" reads, as before, every
// environment up to the level's and every item of their trays when the menu loads; "new" reads
// the level's own environment and its items one a frame after the tray is filled.

#include "bench/support/isolated_run.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/render/mesh.h"
#include "engine/runtime/runtime.h"
#include "game/register_game_types.h"
#include "menu/menu.h"
#include "shredder/breakable_ui.h"
#include "shredder/environment.h"
#include "shredder/touch_ui.h"
#include "shredder/tutorial.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

struct Result {
    double setupSeconds = 0;
    double loadSeconds = 0;
    double firstFrameSeconds = 0;
    int meshes = 0;
    double peakMB = 0;
    bool loaded = false;
    // Level runs only.
    double levelStartSeconds = 0;
    double worstFrameSeconds = 0;
    double throwFrameSeconds = 0;
};

std::atomic<int> meshesRead{0};

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every item template of the environment's tray, as environments read them before.
void readItems(const ShredderGame::Environment& environment) {
    for (const auto& entry : environment.breakables)
        if (entry) entry->itemTemplate.get();
}

// From the menu: starts `level`, throws the tray's first item after 30 frames, plays 60 more.
bool playLevel(Runtime& runtime, int level, bool eager, Result& result) {
    auto& menu = *ShredderGame::Menu::instance;
    if (eager) {
        for (size_t k = 0; k < menu.environments.size() && k <= size_t(level / 4); ++k)
            if (menu.environments[k]) readItems(*menu.environments[k]);
    }
    auto start = Clock::now();
    menu.LoadShredder(level);
    runtime.frames(1);
    result.levelStartSeconds = since(start);
    auto tray = ShredderGame::TouchUI::instance;
    if (!ShredderGame::Environment::instance || !tray || tray->transform().childCount() == 0) return false;
    for (int frame = 1; frame <= 90; ++frame) {
        start = Clock::now();
        if (frame == 30) {
            auto entry = tray->transform().getChild(0).gameObject().getComponent<ShredderGame::BreakableUI>();
            auto& environment = ShredderGame::Environment::instance->transform();
            if (!entry || !entry->itemTemplate) return false;
            auto item = runtime.engine().instantiate(entry->itemTemplate.get(), Vector3{0, 3, 0},
                                                     Quaternion::identity(), &environment);
            if (!item) return false;
            item->setVelocity({0, 2, 2});
        }
        runtime.frames(1);
        const double seconds = since(start);
        result.worstFrameSeconds = std::max(result.worstFrameSeconds, seconds);
        if (frame == 30) result.throwFrameSeconds = seconds;
    }
    return true;
}

Result runOnce(const std::string& scene, bool window, bool eager, int level) {
    ShredderGame::registerGameTypes();
    log::setMinimumLevel(LogLevel::Error);
    auto folder = std::filesystem::temp_directory_path() / ("shredder-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);

    Result result;
    {
        RuntimeOptions options;
        options.display = window ? Display::Window : Display::Headless;
        options.window.hidden = true;
        options.contentFolder = SHREDDER_CONTENT_DIR;
        options.dataFolder = folder;
        DeviceFacts device;
        device.uniqueIdentifier = "bench-device-0001";
        options.device = device;
        options.seed = 2024;

        auto start = Clock::now();
        auto runtime = std::make_unique<Runtime>(options);
        result.setupSeconds = since(start);
        // Counts every mesh read from the content folder from here on.
        AssetLibrary::registerLoader<Mesh>([](Engine& engine, const std::string& path, std::string& error) {
            ++meshesRead;
            return loadMeshAsset(engine.contentRoot().string(), path, error);
        });

        if (level >= 0)
            if (auto* prefs = runtime->engine().service<PreferenceStore>()) prefs->setInt(ShredderGame::Tutorial::kDoneKey, 1);
        start = Clock::now();
        result.loaded = runtime->engine().loadSceneNow(scene);
        if (eager && level < 0 && ShredderGame::Menu::instance) {
            const auto& menu = *ShredderGame::Menu::instance;
            result.loaded = result.loaded && menu.tutorialEnv;
            if (result.loaded) readItems(*menu.tutorialEnv);
            for (const auto& environment : menu.environments) {
                result.loaded = result.loaded && environment;
                if (result.loaded) readItems(*environment);
            }
        }
        result.loadSeconds = since(start);
        start = Clock::now();
        runtime->frames(1);
        result.firstFrameSeconds = since(start);
        if (level >= 0) result.loaded = result.loaded && ShredderGame::Menu::instance && playLevel(*runtime, level, eager, result);
        result.meshes = meshesRead.load();

        result.peakMB = bench::peakMemoryMB();
    }
    std::filesystem::remove_all(folder);
    return result;
}

bool runIsolated(const std::string& scene, bool window, bool eager, int level, Result& out) {
    return bench::runIsolated([&] { return runOnce(scene, window, eager, level); }, out);
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    int repeat = 3;
    int level = 16;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) scenes.emplace_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--level") && i + 1 < argc) level = std::clamp(std::atoi(argv[++i]), 0, 19);
        else {
            std::fprintf(stderr, "usage: %s [--window] [--repeat N] [--scene NAME]... [--level N]\n", argv[0]);
            return 2;
        }
    }
    if (scenes.empty()) scenes = {"Consent", "Main"};
    setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card needed (xvfb has none)

    std::printf("%s\n%-10s %-6s %4s %9s %9s %9s %9s %7s %8s\n", window ? "hidden window (GL)" : "headless", "scene",
                "way", "run", "set-up s", "load s", "frame s", "total s", "meshes", "peak MB");
    std::fflush(stdout);  // before the runs' forks
    bool ok = true;
    std::map<std::string, std::vector<Result>> byRow;
    auto row = [&](const std::string& scene, const char* way, bool eager, int run) {
        Result result;
        if (!runIsolated(scene, window, eager, -1, result) || !result.loaded) {
            std::printf("%-10s %-6s %4d  failed\n", scene.c_str(), way, run);
            ok = false;
            return;
        }
        std::printf("%-10s %-6s %4d %9.3f %9.3f %9.3f %9.3f %7d %8.1f\n", scene.c_str(), way, run, result.setupSeconds,
                    result.loadSeconds, result.firstFrameSeconds,
                    result.setupSeconds + result.loadSeconds + result.firstFrameSeconds, result.meshes, result.peakMB);
        std::fflush(stdout);
        byRow[scene + " " + way].push_back(result);
    };
    for (int r = 1; r <= repeat; ++r) {
        for (const auto& scene : scenes) {
            if (scene != "Main") {
                row(scene, "-", false, r);
                continue;
            }
            row(scene, "today", true, r);
            row(scene, "new", false, r);
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::printf("\nmedians over %d runs\n", repeat);
    for (const auto& [name, results] : byRow) {
        std::vector<double> setup, load, frame, total, peak;
        for (const Result& r : results) {
            setup.push_back(r.setupSeconds);
            load.push_back(r.loadSeconds);
            frame.push_back(r.firstFrameSeconds);
            total.push_back(r.setupSeconds + r.loadSeconds + r.firstFrameSeconds);
            peak.push_back(r.peakMB);
        }
        std::printf("%-17s %4s %9.3f %9.3f %9.3f %9.3f %7d %8.1f\n", name.c_str(), "", median(setup), median(load),
                    median(frame), median(total), results.front().meshes, median(peak));
    }

    std::printf("\nlevel %d from the menu, first item thrown after 30 frames\n%-6s %4s %9s %9s %9s %7s %8s\n",
                level + 1, "way", "run", "start ms", "worst ms", "throw ms", "meshes", "peak MB");
    std::fflush(stdout);
    std::map<std::string, std::vector<Result>> byWay;
    for (int r = 1; r <= repeat; ++r) {
        for (const bool eager : {true, false}) {
            const char* way = eager ? "today" : "new";
            Result result;
            if (!runIsolated("Main", window, eager, level, result) || !result.loaded) {
                std::printf("%-6s %4d  failed\n", way, r);
                ok = false;
                continue;
            }
            std::printf("%-6s %4d %9.1f %9.1f %9.1f %7d %8.1f\n", way, r, 1000 * result.levelStartSeconds,
                        1000 * result.worstFrameSeconds, 1000 * result.throwFrameSeconds, result.meshes, result.peakMB);
            std::fflush(stdout);
            byWay[way].push_back(result);
        }
    }
    std::printf("\nmedians over %d runs\n", repeat);
    for (const auto& [way, results] : byWay) {
        std::vector<double> start, worst, thrown, peak;
        for (const Result& r : results) {
            start.push_back(r.levelStartSeconds);
            worst.push_back(r.worstFrameSeconds);
            thrown.push_back(r.throwFrameSeconds);
            peak.push_back(r.peakMB);
        }
        std::printf("%-6s %4s %9.1f %9.1f %9.1f %7d %8.1f\n", way.c_str(), "", 1000 * median(start),
                    1000 * median(worst), 1000 * median(thrown), results.front().meshes, median(peak));
    }
    return ok ? 0 : 1;
}
