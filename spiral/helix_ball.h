#pragma once
// The ball that bounces down the tower. It keeps its own vertical speed (scene units per frame),
// moves its kinematic body by it every frame and, once it reaches the height where it rests on
// the platform below, casts three short rays down on the "Platform" layer to decide: bounce on a
// good section, break on a bad one, smash after a fall through three or more platforms, fall
// through a gap, or finish on the base. Every score change goes through its score property.

#include "engine/core/component.h"
#include "engine/core/math.h"

#include <cstdint>

namespace engine {
class Collider;
class Renderer;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace Gyrelle {

class Gyrelle;

class HelixBall : public engine::Component {
public:
    static constexpr const char* kPlatformLayer = "Platform";
    static constexpr const char* kSafeTag = "Safe";
    static constexpr const char* kUnsafeTag = "Unsafe";
    static constexpr const char* kFinishTag = "Finish";
    // A fall through more than this many platforms smashes a bad section.
    static constexpr int32_t kBreakLimit = 2;
    static constexpr int32_t kSmashAfter = 3;

    float jumpStrength = 1;
    float gravityForce = 1;
    float maxVelocity = 1;
    engine::Ref<engine::SceneObject> chunks;
    engine::Ref<engine::TrailRenderer> trail;

    // Read and written by the game flow when play continues after a video.
    float ballExtents = 0;
    float targetHeight = 0;
    float velocity = 0;
    int32_t skippedPlatforms = 0;

    HelixBall() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void start() override;
    void update() override;

    engine::Vector3 targetPosition() const;
    int32_t score() const;
    // Stores the tower's score and raises onScoreUpdated with the change.
    void setScore(int32_t value);
    engine::Ref<engine::Rigidbody> rigidbody();
    engine::Ref<engine::Renderer> ballRenderer();

    void ResetVelocity() { velocity = 0; }
    void ResetSkipped() { skippedPlatforms = 0; }
    // Lowers the rest height by one interval without counting a platform.
    void SkipPlatform();

private:
    void Bounce();
    void IncrementPlatform();
    void Explode();
    // Casts the three rays; the first "Unsafe" hit wins, else the last hit. False when none hit.
    bool BallHittingPlatform(engine::Ref<engine::Collider>& hit);
    Gyrelle& tower() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::Renderer> renderer_;
};

}  // namespace Gyrelle
