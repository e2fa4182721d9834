/*
 * Creates an engine's RenderRegistry on first request and stores it as a service for later calls.
 */
#include "engine/render/render_registry.h"

#include "engine/core/engine.h"

namespace engine {

RenderRegistry& RenderRegistry::of(Engine& engine) {
    if (auto* r = engine.service<RenderRegistry>()) return *r;
    auto r = std::make_shared<RenderRegistry>();
    engine.setService<RenderRegistry>(r);
    return *r;
}

}  // namespace engine
