/*
 * Turns the process arguments into a filled Launch or an exit code. CLI11 first stores the raw
 * values in locals; the checks it cannot make itself follow, and the first one that fails writes
 * its reason to the error stream and returns 2. Window size, frame time, configuration and script
 * enter the launch as soon as they pass, the plain values only at the end, so after a nonzero
 * result the launch may be partly filled. The two text parsers match a whole-string pattern before
 * they convert a number, so the conversions cannot throw.
 */
#include "app/command_line.h"

#include "engine/platform/iso8601.h"

#include <CLI/CLI.hpp>

#include <regex>

namespace app {

// The pattern must match the entire text, so signs, blanks and trailing characters are refused.
// Five digits cap a side at 99999, which keeps stoi within int. "720X1280" gives {720, 1280};
// "199x800" matches but fails the range check on its width.
std::optional<std::pair<int, int>> parseWindowSize(const std::string& text) {
    std::smatch m;
    static const std::regex pattern("([0-9]{1,5})[xX]([0-9]{1,5})");
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    int width = std::stoi(m[1]), height = std::stoi(m[2]);
    auto fits = [](int side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
    if (!fits(width) || !fits(height)) return std::nullopt;
    return std::pair{width, height};
}

// Takes a decimal number with an optional whole divisor: "1/60" yields 1 and 60, hence about
// 0.01667, while "0.0125" leaves the second group unmatched. Signs, exponents and a bare ".5" do
// not match.
std::optional<float> parseFrameTime(const std::string& text) {
    std::smatch m;
    static const std::regex pattern("([0-9]{1,6}(?:\\.[0-9]{1,9})?)(?:/([0-9]{1,6}))?");
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    double seconds = std::stod(m[1]);
    if (m[2].matched) {
        double divisor = std::stod(m[2]);
        // The pattern lets "0/0" through. Its quotient would be NaN, for which both range
        // comparisons below are false, so it would be returned as a valid time.
        if (divisor == 0) return std::nullopt;
        seconds /= divisor;
    }
    if (seconds < kMinFrameTime || seconds > kMaxFrameTime) return std::nullopt;
    return static_cast<float>(seconds);
}

std::optional<int> parseCommandLine(int argc, const char* const* argv, Launch& launch, std::ostream& out,
                                    std::ostream& err) {
    engine::RuntimeOptions& options = launch.runtime;
    engine::RuntimeRun& run = launch.run;
    CLI::App cli{"shredder: the game. Without --headless it opens a window."};
    std::string dataDir, deviceId, config, utcNow, script, dump, screenshot, windowSize, frameTime;
    uint64_t seed = 0;
    int64_t frames = 0;
    bool headless = false;
    cli.add_flag("--headless", headless, "No window: null render and audio, fixed 1/60 s frames");
    // The option pointers are kept because each tests true only when its flag was given. That
    // tells "--seed 0" from no seed at all, which the value alone could not.
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Folder of the preference store and device identifier");
    auto* deviceIdOption = cli.add_option("--device-id", deviceId, "Device identifier to use instead of the kept one");
    auto* configOption = cli.add_option("--config", config, "Configuration JSON (back end, keys, store, debug)")
                             ->check(CLI::ExistingFile);
    auto* utcOption = cli.add_option("--utc-now", utcNow, "Fixed start of the clock, ISO-8601 (2024-03-01T12:00:00Z)");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the shared random generator");
    auto* framesOption = cli.add_option("--frames", frames, "Quit after N frames")->check(CLI::PositiveNumber);
    auto* scriptOption = cli.add_option("--script", script, "Scripted input (docs/automation.md)")->check(CLI::ExistingFile);
    auto* dumpOption = cli.add_option("--dump", dump, "Write a state dump here when the run ends");
    auto* screenshotOption = cli.add_option("--screenshot", screenshot, "Write the last frame here as PNG");
    auto* windowOption = cli.add_option("--window", windowSize,
                                        "Window size WxH in screen points (default: portrait, fitted to the screen)");
    auto* frameTimeOption = cli.add_option("--frame-time", frameTime,
                                           "Seconds every windowed frame simulates, e.g. 1/60 (headless: always 1/60)");
    // CLI11 reports --help as an exception derived from ParseError, so its handler has to come
    // first; in the other order a request for help would end as an error with code 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "shredder: " << e.what() << "\nRun with --help for the flags.\n";
        return 2;
    }
    std::optional<engine::UtcTime> start;
    if (*utcOption) {
        start = engine::parseIso8601(utcNow);
        if (!start) {
            err << "shredder: --utc-now: not an ISO-8601 time: " << utcNow << "\n";
            return 2;
        }
    }
    if (*deviceIdOption && deviceId.empty()) {
        err << "shredder: --device-id: must not be empty\n";
        return 2;
    }
    if (*windowOption) {
        auto size = parseWindowSize(windowSize);
        if (!size) {
            err << "shredder: --window: expected WIDTHxHEIGHT, each " << kMinWindowSide << " to " << kMaxWindowSide
                << ": " << windowSize << "\n";
            return 2;
        }
        options.window.width = size->first;
        options.window.height = size->second;
    }
    if (*frameTimeOption) {
        auto seconds = parseFrameTime(frameTime);
        if (!seconds) {
            err << "shredder: --frame-time: expected seconds (0.0167 or 1/60) from " << kMinFrameTime << " to "
                << kMaxFrameTime << ": " << frameTime << "\n";
            return 2;
        }
        // The value is checked under --headless too, so a malformed one still ends with 2, but a
        // valid one is then dropped.
        if (!headless) options.fixedFrameTime = *seconds;
    }
    // A size of one's own is kept; the default portrait window shrinks to fit the screen.
    options.window.fitToScreen = !*windowOption;
    std::string error;
    // The file is read only when the flag was given; the loader fills the options directly and
    // leaves its reason in the string that the script loader below also uses.
    if (*configOption && !engine::loadLaunchConfig(config, options.config, error)) {
        err << "shredder: " << error << "\n";
        return 2;
    }
    if (*scriptOption) {
        options.script = engine::loadScript(script, error);
        if (!options.script) {
            err << "shredder: " << error << "\n";
            return 2;
        }
    }
    options.display = headless ? engine::Display::Headless : engine::Display::Window;
    // Values without a flag are not touched, so the defaults in Launch survive. main relies on
    // this when it tests for an empty data folder.
    if (*dataDirOption) options.dataFolder = dataDir;
    if (*deviceIdOption) options.deviceId = deviceId;
    options.clockStart = start;
    if (*seedOption) options.seed = seed;
    if (*framesOption) run.frames = frames;
    if (*dumpOption) run.dumpFile = dump;
    if (*screenshotOption) run.screenshotFile = screenshot;
    return std::nullopt;
}

}  // namespace app
