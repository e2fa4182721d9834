#pragma once
// Registers every component the game's scenes and templates can name: the engine's, then
// those of each game folder. The executable, the tests and the benchmarks call it.

#include "engine/core/reflection.h"

namespace ShredderGame {

void registerGameTypes(engine::TypeRegistry& registry = engine::TypeRegistry::global());

}  // namespace ShredderGame
