#pragma once
// What leaves the world. The floor (`Ground`): a loose piece that touches it vanishes at the end
// of the frame; a breakable item vanishes its own destroyAfter seconds later. The removal volume
// below the floor (`RemovalVolume`, a trigger): whatever falls into it vanishes at the end of the
// frame, a broken item paying its reward as it goes.

#include "engine/core/component.h"

namespace ShredderGame {

class Ground : public engine::Component {
public:
    Ground() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void onCollisionEnter(const engine::Collision& collision) override;
};

class RemovalVolume : public engine::Component {
public:
    RemovalVolume() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace ShredderGame
