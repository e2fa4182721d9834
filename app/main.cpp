// shredder: the game. Flags in app/command_line.cpp; the run itself is engine::GameSession.
#include "app/command_line.h"
#include "app/engine_modules.h"
#include "app/register_all_types.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/platform/automation/game_session.h"
#include "engine/platform/platform_services.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace {

// A signal handler may portably write little more than a volatile sig_atomic_t, so it just sets
// this flag and leaves the stopping to the run loop.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

// build/app/shredder reads build/content; an installed game keeps content beside its folder.
std::filesystem::path contentFolder(const char* argv0) {
    // The error_code overloads report failure here instead of throwing, so a missing /proc entry
    // leads to the argv[0] fallback.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    // The first parent_path drops the file name, the second its folder: /x/build/app/shredder
    // gives /x/build/content.
    std::filesystem::path beside = exe.parent_path().parent_path() / "content";
    // A content folder without scenes does not count; the path compiled into the program is used
    // then.
    if (std::filesystem::is_directory(beside / "scenes", ec)) return beside;
    return SHREDDER_CONTENT_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    engine::LaunchOptions options;
    // Tests whether a code is present, not its value, so the 0 of --help ends the program too.
    if (auto exitCode = app::parseCommandLine(argc, argv, options, std::cout, std::cerr)) return *exitCode;
    options.contentRoot = contentFolder(argv[0]);
    options.defaultFirstScene = "Sandbox";
    if (options.dataFolder.empty()) options.dataFolder = engine::defaultDataFolder();
#ifndef SHREDDER_HAS_WINDOW
    // Must happen before the session is built, since the modules later read headless from its
    // options.
    if (!options.headless) {
        engine::log::info("This build has no window; running headless");
        options.headless = true;
    }
#endif

    engine::GameSession session(options);
    std::string error;
    if (!session.prepare(error)) {
        std::cerr << "shredder: " << error << "\n";
        return 2;
    }
    app::registerAllTypes(engine::TypeRegistry::global());
    // Declared after the session and so destroyed before it; a WindowHost keeps a reference to the
    // session's engine.
    std::unique_ptr<engine::RunHost> host = app::installEngineModules(session);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    engine::RunResult result = session.run(*host, &stopRequested);
    if (result.exitCode != 0) std::cerr << "shredder: " << result.message << "\n";
    return result.exitCode;
}
