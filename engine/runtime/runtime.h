#pragma once
// A game process: one engine with its services and systems, installed in the frame order
// below, and the run loop that drives it. The executable, the demos and tools, the benchmarks
// and the test fixtures all build one; they differ only in the options.
//
//   engine::RuntimeOptions options;             // headless, every service
//   options.contentFolder = "build/content";
//   options.dataFolder = folder;                // store, device identifier, settings cache
//   options.clockStart = engine::parseIso8601("2024-03-01T12:00:00Z");
//   engine::Runtime runtime(options);
//   engine::RunResult result = runtime.run({.firstScene = "Main", .frames = 120});
//
// Frame order. Engine::frame runs the phases in this order; inside a phase the systems run
// in the order the runtime installs them, which is the order of this list:
//   1. input phase (beginFrame): HTTP transfers polled -> remote settings delivered ->
//      script steps (scripted touches) -> audio channels -> input (window and scripted
//      touches) -> UI event system (presses, clicks, drags)
//   2. fixed steps of 0.02 s as the accumulator allows: every fixedUpdate, then the physics
//      step with its contact and trigger events
//   3. pending starts -> update -> timed sequences and delayed calls -> lateUpdate
//   4. layout: animators and UI layout
//   5. render
//   6. end of frame: deferred destructions -> preference store commit -> a requested
//      scene switch
// Shutdown destroys every object, then stops the systems in the same order (HTTP transfers
// cancelled, the store flushed, physics and audio released).

#include "engine/physics/physics_world.h"
#include "engine/platform/clock.h"
#include "engine/platform/device_info.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/window.h"
#include "engine/runtime/run_loop.h"
#include "engine/runtime/script.h"

#include <cassert>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class Engine;
class Input;
class ScriptRunner;
class TextEngine;
class VideoOverlay;
class WindowHost;

// What shows the frames.
enum class Display {
    None,      // nothing: no window, no renderer (engine::Screen keeps the window size)
    Headless,  // the null window and the null renderer, fixed 1/60 s frames
    Window,    // a window with GL (WindowOptions::hidden: offscreen), real time unless fixed
};

// Services beyond the engine core. Rendering comes with every display but None.
struct RuntimeServices {
    // Preference store, device facts, clock, text resources, HTTP, remote settings and the
    // launch configuration.
    bool platform = true;
    bool physics = true;
    bool audio = true;  // OpenAL with a window, the null output otherwise
    bool input = true;
    bool ui = true;     // needs input

    // Nothing beyond the core (and the display's renderer); switch on what is needed.
    static RuntimeServices none() { return {false, false, false, false, false}; }
};

struct RuntimeOptions {
    Display display = Display::Headless;
    WindowOptions window;        // title, size, hidden; the screen size with Display::None
    float fixedFrameTime = 0;    // seconds per frame of run(); 0: 1/60 s headless, real time in a window
    RuntimeServices services;
    CollisionOptions collision;  // of the physics world

    std::filesystem::path contentFolder;  // scenes, templates, assets, fonts
    std::filesystem::path dataFolder;     // store, device identifier, remote-settings cache
    // A device with these facts (tests, tools); absent: the desktop's own facts, with the
    // identifier generated once and kept in the data folder.
    std::optional<DeviceFacts> device;
    std::optional<std::string> deviceId;  // the identifier for this run, over either device's
    std::optional<UtcTime> clockStart;    // the clock starts here and follows game time
    std::optional<int> utcOffsetMinutes;  // a fixed time zone; absent: the system's
    std::optional<uint64_t> seed;         // of the shared random generator
    LaunchConfig config;
    float remoteSettingsTimeoutSeconds = 10;
    // The sound output instead of the display's choice (tests: OpenAL without a window, or a
    // double derived from the null one).
    std::shared_ptr<AudioBackend> audioOutput;
    // Fonts to share between runtimes of one process (tests); absent: loaded from the content
    // folder's fonts on first use.
    std::shared_ptr<TextEngine> text;
    // Steps of an automation script; run() ends after the last one.
    std::optional<std::vector<ScriptStep>> script;
    // The text of the message box shown when the window cannot open, made from the engine's
    // services (the game's words in the player's language); absent or empty: the English
    // message naming the cause.
    std::function<std::string(Engine&)> windowErrorText;
    // Shows that box, showErrorBox when absent (tests).
    std::function<void(const std::string& title, const std::string& message)> errorBox;
};

struct RuntimeRun {
    // Loaded before the first frame; empty: whatever is loaded stays.
    std::string firstScene{};
    std::optional<int64_t> frames{};
    std::optional<std::filesystem::path> dumpFile{};        // written when the run ends
    std::optional<std::filesystem::path> screenshotFile{};  // written when the run ends
    const volatile std::sig_atomic_t* stopFlag = nullptr; // set by a signal handler
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    // Shuts the engine down (every object destroyed, systems stopped).
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Engine& engine() { return *engine_; }
    const RuntimeOptions& options() const { return options_; }
    // Null without a script.
    ScriptRunner* script() { return script_.get(); }
    // Null without the input service.
    Input* input() { return input_.get(); }
    // Null with Display::None, or when the window could not be opened.
    Window* window() { return window_; }
    // The rewarded videos' overlay; null without the platform services.
    VideoOverlay* videoOverlay() { return videoOverlay_.get(); }
    // Why the window asked for could not be opened; empty when it was (or none was asked for).
    const std::string& windowError() const { return windowError_; }

    // The first scene of the content folder's project.json ("firstScene"), else `fallback`.
    std::string projectFirstScene(const std::string& fallback) const;

    // Loads the first scene, runs frames until the script ends, the frame count is reached,
    // the game quits, the window closes or the stop flag is set, then writes the dump and the
    // screenshot and shuts the engine down. Exit code 1 when the first scene cannot be loaded
    // or the dump not written, 3 when the script fails, 4 at once when the window asked for
    // could not be opened (windowError()); then, without frames or a script, the player is
    // told in a message box (RuntimeOptions::windowErrorText).
    RunResult run(const RuntimeRun& run);

    // `count` frames of `dt` seconds, outside the run loop (tests).
    void frames(int count, float dt = HeadlessHost::kFrameTime);

private:
    void installPlatform();
    void installVideoNetwork();
    std::shared_ptr<ScriptedVideoNetwork> videoNetwork_;
    std::shared_ptr<VideoOverlay> videoOverlay_;
    void installScript();
    void installDisplayAndInput();
    void showWindowErrorBox(const std::string& englishMessage);

    RuntimeOptions options_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<ScriptRunner> script_;
    std::shared_ptr<Input> input_;
    std::unique_ptr<RunHost> host_;
    Window* window_ = nullptr;  // owned by host_
    std::string windowError_;
};

}  // namespace engine
