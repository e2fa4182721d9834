#pragma once
// One run of the game: configuration and script read up front, the platform services on a new
// engine, the first scene, the run loop, the final dump, shutdown. The executable's main only
// parses flags, adds its window, input and audio, and calls this.
//
//   GameSession session(options);
//   if (!session.prepare(error)) return 2;        // bad config or script
//   registerAllTypes(); ... add input/render systems to session.engine() ...
//   return session.run(host).exitCode;

#include "engine/platform/automation/run_loop.h"
#include "engine/platform/clock.h"
#include "engine/platform/platform_services.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Engine;
class ScriptRunner;

struct LaunchOptions {
    bool headless = false;
    std::filesystem::path contentRoot;
    std::filesystem::path dataFolder;
    std::optional<std::string> deviceId;
    std::optional<std::filesystem::path> configFile;
    std::optional<UtcTime> utcNow;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::optional<std::filesystem::path> scriptFile;
    std::optional<std::filesystem::path> dumpFile;
    std::optional<std::filesystem::path> screenshotFile;
    // Used when content/project.json names no "firstScene".
    std::string defaultFirstScene;
};

class GameSession {
public:
    explicit GameSession(LaunchOptions options);
    ~GameSession();

    // Reads the configuration file and the script and builds the engine with its services.
    // False with `error` when either is unusable (the executable exits with code 2).
    bool prepare(std::string& error);

    Engine& engine() { return *engine_; }
    const PlatformServices& services() const { return services_; }
    // Null without --script.
    ScriptRunner* script() { return script_.get(); }
    const LaunchOptions& options() const { return options_; }
    // The scene the run starts with: project.json's "firstScene", else the default.
    const std::string& firstScene() const { return firstScene_; }

    // Loads the first scene, runs the frames, writes the dump and shuts the engine down.
    // Exit code 1 when the first scene cannot be loaded, 3 when the script fails.
    RunResult run(RunHost& host, const volatile std::sig_atomic_t* stopFlag = nullptr);

private:
    LaunchOptions options_;
    std::unique_ptr<Engine> engine_;
    PlatformServices services_;
    std::shared_ptr<ScriptRunner> script_;
    std::string firstScene_;
};

}  // namespace engine
