#pragma once
// The game's run loop: frames until the script ends, --frames is reached, the game quits, the
// window closes or a stop signal arrives; then the final dump and screenshot.

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Engine;
class ScriptRunner;

// What the loop needs from the outside world: a window, or nothing at all (headless).
class RunHost {
public:
    virtual ~RunHost() = default;
    // Handles window events; false when the window was closed.
    virtual bool processEvents() { return true; }
    // Seconds the next frame simulates (waits for the next frame where the host paces itself).
    virtual float nextFrameTime() = 0;
    // After each frame (swap buffers).
    virtual void present() {}
    // Writes the last frame as PNG; false with `error` when there is nothing to capture.
    virtual bool saveScreenshot(const std::filesystem::path& file, std::string& error);
};

// No window: a fixed frame time (1/60 s) and no picture.
class HeadlessHost : public RunHost {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    float nextFrameTime() override { return kFrameTime; }
};

struct RunOptions {
    std::optional<int64_t> frames;               // stop after this many frames
    std::optional<std::filesystem::path> dumpFile;        // written when the run ends
    std::optional<std::filesystem::path> screenshotFile;  // written when the run ends
    const volatile std::sig_atomic_t* stopFlag = nullptr; // set by a signal handler
};

struct RunResult {
    int exitCode = 0;     // 0, or 3 when the script failed, 1 when the dump could not be written (4: Runtime::run)
    std::string message;  // why it failed
    int64_t frames = 0;   // frames run
};

RunResult runFrames(Engine& engine, RunHost& host, const RunOptions& options, ScriptRunner* script);

}  // namespace engine
