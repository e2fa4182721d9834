#pragma once
// Moves its object around a circle with a gentle bob (the demo's trail carrier).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class TypeRegistry;
}

namespace render_demo {

class DemoOrbit : public engine::Component {
public:
    engine::Vector3 center{0, 1, 0};
    float radius = 2;
    float degreesPerSecond = 90;
    float bob = 0.3f;

    void update() override;
};

// DemoOrbit plus every engine render type.
void registerRenderDemoTypes(engine::TypeRegistry& registry);

}  // namespace render_demo
