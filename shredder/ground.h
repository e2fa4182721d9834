#pragma once
// The floor: a loose piece that touches it vanishes at the end of the frame; a breakable item
// vanishes its own destroyAfter seconds later.

#include "engine/core/component.h"

namespace ShredderGame {

class Ground : public engine::Component {
public:
    Ground() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace ShredderGame
