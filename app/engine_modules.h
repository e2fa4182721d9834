#pragma once
// Adds the engine modules built into this executable to a prepared session: physics, the
// window (or its null twin under --headless) with rendering and input, and audio. Returns the
// host that the run loop drives.

#include "engine/platform/automation/game_session.h"

#include <memory>

namespace app {

std::unique_ptr<engine::RunHost> installEngineModules(engine::GameSession& session);

}  // namespace app
