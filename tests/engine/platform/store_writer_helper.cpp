// Test helper: a runtime over the data folder argv[1] runs one frame that writes key argv[2]
// with the integer argv[3] into its preference store, prints "committed" and waits to be killed.
#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"
#include "engine/runtime/runtime.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    engine::RuntimeOptions options;
    options.display = engine::Display::None;
    options.services = engine::RuntimeServices::none();
    options.services.platform = true;
    options.dataFolder = argv[1];
    options.device.emplace().uniqueIdentifier = "store-writer";
    engine::Runtime runtime(options);
    runtime.engine().service<engine::PreferenceStore>()->setInt(argv[2], std::atoi(argv[3]));
    runtime.frames(1);
    std::printf("committed\n");
    std::fflush(stdout);
    for (;;) pause();
}
