/*
 * Finds the engine's one shared Screen service, registering a default one when none exists.
 */
#include "engine/render/screen.h"

#include "engine/core/engine.h"

namespace engine {

Screen& Screen::of(Engine& engine) {
    if (auto* s = engine.service<Screen>()) return *s;
    auto s = std::make_shared<Screen>();
    engine.setService<Screen>(s);
    return *s;
}

}  // namespace engine
