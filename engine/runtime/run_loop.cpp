/*
 * Steps the engine frame by frame until a stop condition holds, then writes the requested files.
 * All stop checks come before the frame, so a limit of 0 runs none, and each way out of the loop
 * still reaches the dump and the screenshot.
 */
#include "engine/runtime/run_loop.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/script_runner.h"
#include "engine/runtime/state_dump.h"

namespace engine {

bool RunHost::saveScreenshot(const std::filesystem::path&, std::string& error) {
    error = "a headless run draws no picture";
    return false;
}

RunResult runFrames(Engine& engine, RunHost& host, const RunOptions& options, ScriptRunner* script) {
    RunResult result;
    for (;;) {
        // The script is asked before the frame limit, so a failure that shows up after the last
        // allowed frame still gives exit code 3.
        if (script) {
            script->betweenFrames();
            if (script->failed()) {
                result.exitCode = 3;
                result.message = script->failure();
                break;
            }
            if (script->finished()) break;
        }
        if (options.frames && result.frames >= *options.frames) break;
        if (engine.quitRequested() || (options.stopFlag && *options.stopFlag)) break;
        if (!host.processEvents()) break;
        engine.frame(host.nextFrameTime());
        host.present();
        ++result.frames;
    }
    if (options.dumpFile) {
        std::string error;
        if (!writeStateDump(engine, *options.dumpFile, error)) {
            log::error("Dump: " + error);
            // A script failure keeps its own code and message; the dump error is then only logged.
            if (result.exitCode == 0) {
                result.exitCode = 1;
                result.message = "Dump: " + error;
            }
        }
    }
    // A missing picture is only a warning and leaves the exit code alone, since a headless host
    // refuses each request.
    if (options.screenshotFile) {
        std::string error;
        if (!host.saveScreenshot(*options.screenshotFile, error))
            log::warning("Screenshot " + options.screenshotFile->string() + " not written: " + error);
    }
    return result;
}

}  // namespace engine
