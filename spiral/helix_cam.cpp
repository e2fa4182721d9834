/*
 * Lowers the rig to the ball's height after each frame's updates; a bounce upwards leaves it where
 * it is.
 */
#include "spiral/helix_cam.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ball.h"

namespace Gyrelle {

void HelixCam::lateUpdate() {
    auto tower = Gyrelle::instance(engine());
    if (!tower || !tower->ball) return;
    const float ball = tower->ball->transform().position().y;
    if (ball < transform().position().y) transform().setPosition({0, ball, 0});
}

}  // namespace Gyrelle
