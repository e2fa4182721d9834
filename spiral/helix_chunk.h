#pragma once
// A debris piece of the ball or of a platform. On its first activation it is thrown by an
// explosion force from around its source and spun by a random torque; while active it shrinks
// to nothing within a second, then it is deactivated (disableOnly, so it can be reset) or
// destroyed.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
}

namespace Gyrelle {

class HelixChunk : public engine::Component {
public:
    static constexpr float kExplosionRadius = 10;

    float forceStrength = 1000;
    bool disableOnly = false;
    engine::Ref<engine::Transform> source;  // unset: the piece's parent

    HelixChunk() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void start() override;
    void update() override;

    // Back to the recorded place, active and at full size (the throw is not repeated).
    void ResetChunk();

    float scale() const { return scale_; }
    engine::Ref<engine::Rigidbody> rigidbody();

private:
    engine::Ref<engine::Rigidbody> body_;
    float scale_ = 1;
    engine::Vector3 iniPos_{};
    engine::Quaternion iniRot_{};
};

}  // namespace Gyrelle
