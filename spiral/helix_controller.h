#pragma once
// Turns the tower about its vertical axis by the first finger's horizontal movement, in
// physical units: `sensitivity` degrees per inch, so the same finger distance turns the tower
// by the same angle on every screen. A drag to the right turns it the negative way.

#include "engine/core/component.h"

namespace engine {
class Engine;
class Rigidbody;
}  // namespace engine

namespace Gyrelle {

class HelixController : public engine::Component {
public:
    float sensitivity = 1;  // degrees per inch

    HelixController() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void update() override;

    // The screen's density in dots per inch, read anew on every call (the menu's physical-size
    // layout reads the same source).
    static float dpi(engine::Engine& engine);
    // Degrees about the vertical axis for a horizontal movement in pixels.
    static float turnFor(float dxPixels, float dpi, float sensitivity) { return -(dxPixels / dpi) * sensitivity; }

    engine::Ref<engine::Rigidbody> rigidbody();

private:
    engine::Ref<engine::Rigidbody> body_;
};

}  // namespace Gyrelle
