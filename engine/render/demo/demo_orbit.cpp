/*
 * Moves an object along a circle with a vertical bob, and registers the component with its
 * editable fields after the core and render types.
 */
#include "engine/render/demo/demo_orbit.h"

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/render/register_render_types.h"

#include <cmath>

namespace render_demo {

void DemoOrbit::update() {
    // Derived from the engine's clock rather than accumulated, so frame rate does not cause drift.
    // At 90 degrees per second a circle takes 4 seconds.
    float a = float(engine().time().time()) * degreesPerSecond * engine::kDeg2Rad;
    // The doubled angle gives two bobs per circle.
    transform().setPosition(center + engine::Vector3(std::cos(a) * radius, std::sin(a * 2) * bob, std::sin(a) * radius));
}

void registerRenderDemoTypes(engine::TypeRegistry& registry) {
    engine::registerCoreTypes(registry);
    engine::registerRenderTypes(registry);
    registry.add<DemoOrbit>("DemoOrbit")
        .field("center", &DemoOrbit::center)
        .field("radius", &DemoOrbit::radius)
        .field("degreesPerSecond", &DemoOrbit::degreesPerSecond)
        .field("bob", &DemoOrbit::bob);
}

}  // namespace render_demo
