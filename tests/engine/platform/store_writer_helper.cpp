// Test helper: opens the preference store at argv[1], runs one frame that writes key argv[2]
// with the integer argv[3], prints "committed" and waits to be killed.
#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    engine::Engine engine;
    auto store = engine::PreferenceStore::open(argv[1]);
    engine.addSystem(store);
    store->setInt(argv[2], std::atoi(argv[3]));
    engine.frame(1.0f / 60.0f);
    std::printf("committed\n");
    std::fflush(stdout);
    for (;;) pause();
}
