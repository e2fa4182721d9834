/*
 * Builds an engine from a set of options, drives it and shuts it down. The constructor's install
 * calls depend on their order: the platform and script steps leave videoNetwork_ and script_
 * behind, and installDisplayAndInput later connects them to the input and picks the host. A window
 * that cannot be opened does not stop construction; its message waits in windowError_ until run()
 * turns it into an exit code.
 */
#include "engine/runtime/runtime.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/record.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/resources.h"
#include "engine/platform/rewarded_video.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/runtime/frame_time_overlay.h"
#include "engine/runtime/script_runner.h"
#include "engine/runtime/video_overlay.h"
#include "engine/runtime/window_host.h"
#include "engine/text/text_engine.h"
#include "engine/ui/ui_system.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

TouchPhase toTouchPhase(ScriptedTouchPhase phase) {
    switch (phase) {
        case ScriptedTouchPhase::Began: return TouchPhase::Began;
        case ScriptedTouchPhase::Moved: return TouchPhase::Moved;
        case ScriptedTouchPhase::Stationary: return TouchPhase::Stationary;
        case ScriptedTouchPhase::Ended: return TouchPhase::Ended;
        case ScriptedTouchPhase::Canceled: return TouchPhase::Canceled;
    }
    // Reached only by a value outside the enum, which then ends the touch instead of leaving it
    // held.
    return TouchPhase::Canceled;
}

std::shared_ptr<const TimeZone> timeZoneOf(const RuntimeOptions& options) {
    if (options.utcOffsetMinutes) return std::make_shared<FixedTimeZone>(*options.utcOffsetMinutes);
    return std::make_shared<SystemTimeZone>();
}

std::shared_ptr<DeviceInfo> makeDevice(const RuntimeOptions& options) {
    const bool openAddresses = options.display == Display::Window;
    if (!options.device) return std::make_shared<DesktopDevice>(
        DesktopDeviceOptions{options.dataFolder, options.deviceId, openAddresses});
    // A copy, so that the identifier for this run can replace the one in the facts without
    // changing the stored options.
    DeviceFacts facts = *options.device;
    if (options.deviceId) facts.uniqueIdentifier = *options.deviceId;
    return std::make_shared<FixedDevice>(facts);
}

}  // namespace

// Services first, then the systems in the frame order of runtime.h.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
    engine_->setContentRoot(options_.contentFolder);
    if (options_.seed) engine_->random().seed(*options_.seed);
    if (options_.text) engine_->setService<TextEngine>(options_.text);
    // Each step adds its systems after the ones before it; the engine runs every phase in
    // this order.
    if (options_.services.platform) installPlatform();  // HTTP, remote settings, preference store
    // Added before the input exists, so the runner starts with an empty touch sink that
    // installDisplayAndInput fills in.
    installScript();                                     // script steps
    if (options_.services.physics) PhysicsWorld::install(*engine_, options_.collision);
    if (options_.services.audio && options_.audioOutput) AudioSystem::install(*engine_, options_.audioOutput);
    else if (options_.services.audio)
        AudioSystem::install(*engine_, options_.display == Display::Window ? AudioBackendKind::OpenAL
                                                                            : AudioBackendKind::Null);
    // Called for Display::None too, because it also sets the screen size, chooses the host and
    // connects the script.
    installDisplayAndInput();  // input, renderer
    if (options_.services.ui) {
        assert(input_ && "the UI system needs the input service");
        UiSystem::install(*engine_);
    }
    // The video overlay is two systems: the one added right after the input takes touches early,
    // and this one comes after the UI so that it draws on top.
    if (videoOverlay_) engine_->addSystem(std::make_shared<VideoOverlayDrawing>(videoOverlay_));
    // Drawn after the UI, over everything; only a window's frames have real durations.
    if (options_.display == Display::Window && RenderSystem::of(*engine_))
        engine_->addSystem(std::make_shared<FrameTimeOverlay>(*engine_, input_.get()));
}

// run() has already shut the engine down on each of its paths, so this can be a second call and
// shutdown must accept that. It is the only call for a runtime driven through frames().
Runtime::~Runtime() { engine_->shutdown(); }

// HTTP, remote settings and the store take part in the frame: transfers are polled and
// settings delivered in the input phase, the store commits at the end of the frame.
void Runtime::installPlatform() {
    Engine& engine = *engine_;
    auto config = std::make_shared<LaunchConfig>(options_.config);
    auto preferences = PreferenceStore::open(options_.dataFolder / kPreferenceFileName);
    std::shared_ptr<Clock> clock;
    // With a start time the clock is tied to the engine and follows game time, so a run with fixed
    // frame times sees the same times again; otherwise it reads the system clock.
    if (options_.clockStart) clock = std::make_shared<GameClock>(*options_.clockStart, engine, timeZoneOf(options_));
    else clock = std::make_shared<SystemClock>(timeZoneOf(options_));
    auto http = std::make_shared<HttpClient>();
    auto remoteSettings = RemoteSettings::create(http, options_.config.remoteSettingsUrl.value_or(""),
                                                 options_.dataFolder / kRemoteSettingsCacheName,
                                                 options_.remoteSettingsTimeoutSeconds);
    engine.setService<LaunchConfig>(config);
    engine.setService<PreferenceStore>(preferences);
    engine.setService<DeviceInfo>(makeDevice(options_));
    engine.setService<Clock>(clock);
    engine.setService<Resources>(std::make_shared<Resources>(options_.contentFolder));
    engine.setService<HttpClient>(http);
    engine.setService<RemoteSettings>(remoteSettings);
    // Must follow the Resources service, which it reads for "ads", and it adds the network's
    // system ahead of the three below.
    installVideoNetwork();
    // HTTP goes before the remote settings so that a transfer finished in this frame's poll can be
    // delivered in the same frame.
    engine.addSystem(http);
    engine.addSystem(remoteSettings);
    engine.addSystem(preferences);
    log::info("Configuration: " + options_.config.describe());
}

// The game's own rewarded-video network, its identifiers from the content file "ads.json" unless
// the launch configuration gives them, its outcomes from the launch configuration.
void Runtime::installVideoNetwork() {
    Engine& engine = *engine_;
    auto identifiers = std::make_shared<AdIdentifiers>();
    // Identifiers from the launch configuration win and the content file is then not read. When
    // loadText yields nothing, the identifiers stay empty without a log line.
    if (options_.config.adIdentifiers) {
        *identifiers = *options_.config.adIdentifiers;
    } else if (auto text = engine.service<Resources>()->loadText("ads")) {
        std::string error;
        // The last argument turns exceptions off: bad JSON gives a discarded value, tested on the
        // next line.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded()) error = "not JSON";
        // The parser writes straight into the shared object, so a failure resets it rather than
        // leave it half filled.
        if (error.empty() && !parseAdIdentifiers(j, *identifiers, error)) *identifiers = {};
        if (!error.empty()) log::error("ads.json: " + error + "; the video identifiers are empty");
    }
    auto network = std::make_shared<ScriptedVideoNetwork>();
    for (VideoOutcome outcome : options_.config.videoOutcomes) network->queueOutcome(outcome);
    engine.setService<AdIdentifiers>(identifiers);
    // One object is registered under both types, so code that asks for the interface gets this
    // scripted network.
    engine.setService<ScriptedVideoNetwork>(network);
    engine.setService<RewardedVideoNetwork>(network);
    engine.addSystem(network);
    // Kept for installDisplayAndInput, which makes the video overlay only when this is set.
    videoNetwork_ = network;
}

// The runner goes before input: its touches are pushed before the input system reads them.
void Runtime::installScript() {
    if (!options_.script) return;
    script_ = std::make_shared<ScriptRunner>(*engine_, *options_.script, TouchSink{});
    engine_->addSystem(script_);
}

// Opens the window, then adds input, video overlay and renderer in that order, and last connects
// the script to them. The window comes first because the renderer needs its backend, but no system
// is added until the input has its place.
void Runtime::installDisplayAndInput() {
    Engine& engine = *engine_;
    std::unique_ptr<Window> window;
    if (options_.display != Display::None) {
        WindowOptions windowOptions = options_.window;
        windowOptions.headless = options_.display == Display::Headless;
        // On failure this returns null and fills windowError_, and the code below carries on as if
        // there were no display.
        window = createWindow(windowOptions, windowError_);
        if (window) log::info("Window: " + window->description());
        else log::error("The game cannot open its window: " + windowError_);
    } else {
        // No window will report a size here, so the configured one stands in for it.
        Screen& screen = Screen::of(engine);
        screen.width = options_.window.width;
        screen.height = options_.window.height;
    }
    if (options_.services.input) input_ = Input::install(engine);
    // Right after the input: the video overlay takes the touches before anything reads them.
    if (videoNetwork_) {
        // A video that is seen plays for five seconds; without a display it ends at once.
        if (options_.display != Display::None) videoNetwork_->videoFrames = 5 * 60;
        // The input pointer is null when the input service is off; the overlay is made all the
        // same.
        videoOverlay_ = std::make_shared<VideoOverlay>(engine, input_.get(), *videoNetwork_);
        engine.addSystem(videoOverlay_);
    }
    if (window) {
        // The backend is taken here, while the local pointer still owns the window; the host takes
        // it over below.
        RenderSystem::install(engine, window->renderBackend());
        float frameTime = options_.fixedFrameTime;
        // The null window has no real pace, so a frame time of 0 becomes 1/60 s. For a real window
        // the 0 is passed on and means real time.
        if (frameTime <= 0 && window->isHeadless()) frameTime = HeadlessHost::kFrameTime;
        auto host = std::make_unique<WindowHost>(engine, std::move(window), input_.get(), frameTime);
        // The local pointer is empty after the move, so the address comes from the host. Moving
        // the host into host_ moves only the pointer to it, and window_ stays valid as long as
        // host_ lives.
        window_ = &host->window();
        host->syncScreens();  // the first scene wakes with the real screen
        host_ = std::move(host);
    } else {
        // Also used when the window could not be opened, so host_ is never null.
        host_ = std::make_unique<HeadlessHost>();
    }
    if (script_) {
        if (Input* input = input_.get()) {
            // Both sinks keep a plain pointer, so they must not be called once input_ has been
            // released.
            script_->setTouchSink([input](const ScriptedTouch& t) {
                input->pushTouch(t.fingerId, toTouchPhase(t.phase), t.position);
            });
            script_->setTextSink([input](const std::string& text) { input->handle(TextEvent{text}); });
        }
        script_->setWorldToScreen([&engine](const Vector3& world) -> std::optional<Vector2> {
            // Looked up on each call, so the script follows a camera that appears or changes with
            // a scene. Without one the point has no screen position.
            Camera* camera = Camera::main(engine);
            if (!camera) return std::nullopt;
            Vector3 point = camera->worldToScreenPoint(world);
            if (point.z <= 0) return std::nullopt;  // behind the camera
            return Vector2{point.x, point.y};
        });
    }
}

// A missing file, bad JSON and a "firstScene" that is not a string all give the fallback, without
// a log line.
std::string Runtime::projectFirstScene(const std::string& fallback) const {
    std::ifstream in(options_.contentFolder / "project.json");
    if (!in) return fallback;
    std::stringstream text;
    text << in.rdbuf();
    Json project = Json::parse(text.str(), nullptr, false);
    // is_object() comes first because it also rejects the discarded value left by a failed parse.
    if (project.is_object() && project.contains("firstScene") && project["firstScene"].is_string())
        return project["firstScene"].get<std::string>();
    return fallback;
}

// Good for one run only: each path ends with the engine shut down.
RunResult Runtime::run(const RuntimeRun& run) {
    RunResult result;
    if (!windowError_.empty()) {
        result.exitCode = 4;
        result.message = "The game cannot open its window: " + windowError_;
        // Someone who started the game from a menu has no terminal to read; automated runs do.
        if (!run.frames && !script_) showWindowErrorBox(result.message);
        // Comes after the message box, because windowErrorText may read the engine's services to
        // make its text.
        engine_->shutdown();
        return result;
    }
    if (!run.firstScene.empty() && !engine_->loadSceneNow(run.firstScene)) {
        result.exitCode = 1;
        result.message = "The first scene \"" + run.firstScene + "\" could not be loaded";
        engine_->shutdown();
        return result;
    }
    RunOptions loop;
    loop.frames = run.frames;
    loop.dumpFile = run.dumpFile;
    loop.screenshotFile = run.screenshotFile;
    loop.stopFlag = run.stopFlag;
    // The dump and screenshot are written inside this call, while the objects still exist;
    // shutting down any earlier would leave nothing to record.
    result = runFrames(*engine_, *host_, loop, script_.get());
    engine_->shutdown();
    return result;
}

void Runtime::showWindowErrorBox(const std::string& englishMessage) {
    // The English message is used both when there is no callback and when the callback returns an
    // empty text.
    std::string text = options_.windowErrorText ? options_.windowErrorText(*engine_) : std::string();
    if (text.empty()) text = englishMessage;
    if (options_.errorBox)
        options_.errorBox(options_.window.title, text);
    else
        showErrorBox(options_.window.title, text);
}

// Goes straight to the engine and past the host: no window events, no present, no checks for quit
// or script end. The engine stays up afterwards, so more frames can follow.
void Runtime::frames(int count, float dt) {
    for (int i = 0; i < count; ++i) engine_->frame(dt);
}

}  // namespace engine
