/*
 * Adds a light to its engine's render registry on enable and removes it on disable.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

void Light::onEnable() { RenderRegistry::add(RenderRegistry::of(engine()).lights, this); }
void Light::onDisable() { RenderRegistry::remove(RenderRegistry::of(engine()).lights, this); }

}  // namespace engine
