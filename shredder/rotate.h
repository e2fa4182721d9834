#pragma once
// A constant spin about the object's own up axis.

#include "engine/core/component.h"

namespace ShredderGame {

class Rotate : public engine::Component {
public:
    float speed = 45;  // degrees per second

    Rotate() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void update() override;
};

}  // namespace ShredderGame
