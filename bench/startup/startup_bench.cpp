// How long a scene takes to start and what it holds in memory, each run in a process of its own.
//
//   bench_startup [--window] [--repeat N] [--scene NAME]...
//
// A run builds the runtime, loads the scene and plays its first frame (the start steps). Columns:
// runtime set-up, scene load and first frame in seconds (wall clock), meshes read from the content
// folder and the process's peak resident memory. Default scenes: "Consent" (the runtime's own
// cost) and "Main". Main runs twice in turns: "today" reads every level environment with the
// scene, as the menu did before its environments were read on first use; "new" leaves them to
// the first level. --window opens a hidden GL window (run under a display or xvfb); without it
// the run is headless (null window and renderer).

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/runtime/runtime.h"
#include "game/register_game_types.h"
#include "menu/menu.h"
#include "shredder/environment.h"

#include <sys/resource.h>
#include <sys/wait.h>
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
};

std::atomic<int> meshesRead{0};

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Result runOnce(const std::string& scene, bool window, bool eager) {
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

        start = Clock::now();
        result.loaded = runtime->engine().loadSceneNow(scene);
        if (eager && ShredderGame::Menu::instance) {
            const auto& menu = *ShredderGame::Menu::instance;
            result.loaded = result.loaded && menu.tutorialEnv;
            for (const auto& environment : menu.environments) result.loaded = result.loaded && environment;
        }
        result.loadSeconds = since(start);
        start = Clock::now();
        runtime->frames(1);
        result.firstFrameSeconds = since(start);
        result.meshes = meshesRead.load();

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        result.peakMB = double(usage.ru_maxrss) / 1024.0;
    }
    std::filesystem::remove_all(folder);
    return result;
}

// In a child process so that each run's peak memory is its own.
bool runIsolated(const std::string& scene, bool window, bool eager, Result& out) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        close(pipeEnds[0]);
        Result r = runOnce(scene, window, eager);
        const bool written = write(pipeEnds[1], &r, sizeof r) == ssize_t(sizeof r);
        _exit(written ? 0 : 1);
    }
    close(pipeEnds[1]);
    const bool read = ::read(pipeEnds[0], &out, sizeof out) == ssize_t(sizeof out);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    int repeat = 3;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--window")) window = true;
        else if (!std::strcmp(argv[i], "--repeat") && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) scenes.emplace_back(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--window] [--repeat N] [--scene NAME]...\n", argv[0]);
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
        if (!runIsolated(scene, window, eager, result) || !result.loaded) {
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
    return ok ? 0 : 1;
}
