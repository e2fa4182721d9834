#pragma once
// Keeps the camera rig level with the ball as it falls, on the tower's axis, and never follows
// it back up.

#include "engine/core/component.h"

namespace Gyrelle {

class HelixCam : public engine::Component {
public:
    HelixCam() { wantsFixedUpdate_ = wantsUpdate_ = false; }

    // After the ball's move of the frame, so the rig follows the same frame.
    void lateUpdate() override;
};

}  // namespace Gyrelle
