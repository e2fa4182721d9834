// shredder: the game. Flags in app/command_line.cpp; the process is an engine::Runtime.
#include "app/command_line.h"

#include "engine/platform/data_folder.h"
#include "game/register_game_types.h"
#include "localization/localization_manager.h"

#include <csignal>
#include <filesystem>
#include <iostream>

namespace {

// A signal handler can interrupt the program at nearly any point, so it only stores into a
// volatile sig_atomic_t, a kind of object the standard lets it write.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// An installed game reads <prefix>/share/shredder/content beside <prefix>/bin; build/app/shredder
// reads build/content.
std::filesystem::path contentFolder(const char* argv0) {
    std::error_code ec;
    // The link names the running binary even when it was started through PATH; argv[0], the
    // fallback, is resolved against the current directory.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    // Dropping the file name and then its folder turns /usr/bin/shredder into /usr, and
    // build/app/shredder into build.
    std::filesystem::path prefix = exe.parent_path().parent_path();
    // A candidate counts only if it holds a "scenes" folder. With the error code overload a
    // missing path is a plain no, not an exception.
    for (const auto& candidate : {prefix / "share" / "shredder" / "content", prefix / "content"})
        if (std::filesystem::is_directory(candidate / "scenes", ec)) return candidate;
    return SHREDDER_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    app::Launch launch;
    if (auto exitCode = app::parseCommandLine(argc, argv, launch, std::cout, std::cerr)) return *exitCode;
    launch.runtime.contentFolder = contentFolder(argv[0]);
    if (launch.runtime.dataFolder.empty()) launch.runtime.dataFolder = engine::defaultDataFolder();

    // The player reads why the game cannot start in the language it would have started in.
    launch.runtime.windowErrorText = [](engine::Engine& engine) {
        return LocalizationManager::LookUpAtStart(
            engine,
            "The game could not open its window. Please check that your "
            "graphics drivers are installed and up to date.");
    };

    ShredderGame::registerGameTypes();
    engine::Runtime runtime(launch.runtime);
    launch.run.firstScene = runtime.projectFirstScene("Sandbox");
    launch.run.stopFlag = &stopRequested;
    // Installed after the runtime is built, so these replace handlers its construction may have
    // set.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    engine::RunResult result = runtime.run(launch.run);
    if (result.exitCode != 0) std::cerr << "shredder: " << result.message << "\n";
    return result.exitCode;
}
