/*
 * Turns launch options into one run of the game. prepare() reads the configuration and the script
 * before it creates the engine, so bad input leaves no engine behind; it then installs the
 * services and picks the first scene. run() uses that engine and scene, so it needs a successful
 * prepare() first.
 */
#include "engine/platform/automation/game_session.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/record.h"
#include "engine/platform/automation/script_runner.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string firstSceneOf(const std::filesystem::path& contentRoot, const std::string& fallback) {
    std::ifstream in(contentRoot / "project.json");
    if (!in) return fallback;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // leads to the fallback.
    Json project = Json::parse(text.str(), nullptr, false);
    if (project.is_object() && project.contains("firstScene") && project["firstScene"].is_string())
        return project["firstScene"].get<std::string>();
    return fallback;
}

}  // namespace

GameSession::GameSession(LaunchOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    // Covers a session that was prepared but never run; engine_ is null when prepare() failed or
    // was not called.
    if (engine_) engine_->shutdown();
}

bool GameSession::prepare(std::string& error) {
    PlatformSetup setup;
    if (options_.configFile && !loadLaunchConfig(*options_.configFile, setup.config, error)) return false;
    std::optional<std::vector<ScriptStep>> steps;
    if (options_.scriptFile) {
        steps = loadScript(*options_.scriptFile, error);
        if (!steps) return false;
    }
    setup.dataFolder = options_.dataFolder;
    setup.deviceId = options_.deviceId;
    setup.fixedStart = options_.utcNow;
    setup.openAddresses = !options_.headless;

    engine_ = std::make_unique<Engine>();
    engine_->setContentRoot(options_.contentRoot);
    // Seeded before the services and the first scene exist, so whatever they draw already follows
    // the seed.
    if (options_.seed) engine_->random().seed(*options_.seed);
    services_ = installPlatformServices(*engine_, setup);
    if (steps) {
        // The sink starts empty, so touches are dropped until setTouchSink() supplies one.
        script_ = std::make_shared<ScriptRunner>(*engine_, std::move(*steps), TouchSink{});
        engine_->addSystem(script_);
    }
    firstScene_ = firstSceneOf(options_.contentRoot, options_.defaultFirstScene);
    log::info("Configuration: " + setup.config.describe());
    return true;
}

RunResult GameSession::run(RunHost& host, const volatile std::sig_atomic_t* stopFlag) {
    RunResult result;
    if (!engine_->loadSceneNow(firstScene_)) {
        result.exitCode = 1;
        result.message = "The first scene \"" + firstScene_ + "\" could not be loaded";
        engine_->shutdown();
        return result;
    }
    RunOptions run;
    run.frames = options_.frames;
    run.dumpFile = options_.dumpFile;
    run.screenshotFile = options_.screenshotFile;
    run.stopFlag = stopFlag;
    result = runFrames(*engine_, host, run, script_.get());
    engine_->shutdown();
    return result;
}

}  // namespace engine
