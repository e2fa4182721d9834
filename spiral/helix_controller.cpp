/*
 * Turns the tower's body each frame by the first finger's movement, and leaves it still while the
 * game is inactive or no finger is down.
 */
#include "spiral/helix_controller.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "menu/rect_transform_extensions.h"
#include "spiral/gyrelle.h"

namespace Gyrelle {

float HelixController::dpi(engine::Engine& engine) { return ShredderGame::RectTransformExtensions::dpi(engine); }

engine::Ref<engine::Rigidbody> HelixController::rigidbody() {
    if (!body_) body_ = getComponent<engine::Rigidbody>();
    return body_;
}

void HelixController::update() {
    auto tower = Gyrelle::instance(engine());
    engine::Input* input = engine::Input::of(engine());
    if (!tower || !tower->gameActive || !input || input->touchCount() == 0) return;
    const float dx = input->getTouch(0).deltaPosition.x;
    auto body = rigidbody();
    engine::Vector3 e = body->rotation().eulerAngles();
    // A drag of 160 pixels at 320 dots per inch is half an inch; with sensitivity 90 it turns the
    // tower by -45 degrees.
    e.y += turnFor(dx, dpi(engine()), sensitivity);
    body->moveRotation(engine::Quaternion::euler(e));
}

}  // namespace Gyrelle
