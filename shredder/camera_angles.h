#pragma once
// The environment's camera viewpoints.

#include "engine/core/component.h"

namespace ShredderGame {

class CameraAngles : public engine::Component {
public:
    CameraAngles() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
};

}  // namespace ShredderGame
