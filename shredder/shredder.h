#pragma once
// The shredder machine: two families of drums turning continuously at revolutionsPerMinute.
// The physical drums are kinematic bodies turned in the physics step (so they push and grip
// what they touch); the visual models are turned every frame.

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

#include <vector>

namespace ShredderGame {

class Shredder : public engine::Component {
public:
    float revolutionsPerMinute = 1;
    std::vector<engine::Ref<engine::Rigidbody>> clockwiseDrums;
    std::vector<engine::Ref<engine::Rigidbody>> counterClockwiseDrums;
    engine::Ref<engine::Renderer> body;
    engine::Ref<engine::Material> drumMaterial;
    std::vector<engine::Ref<engine::Transform>> clockwiseModels;
    std::vector<engine::Ref<engine::Transform>> counterClockwiseModels;

    Shredder() { wantsLateUpdate_ = false; }

    // Degrees per second.
    float speed() const { return revolutionsPerMinute * 360 / 60; }

    void awake() override;
    void fixedUpdate() override;
    void update() override;
};

}  // namespace ShredderGame
