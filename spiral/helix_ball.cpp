/*
 * Moves the ball and turns each arrival at the rest height into a bounce, a break, a smash, a fall
 * through a gap or a finish. platformsPassed on the tower is the index of the platform below the
 * ball, and targetHeight is the height at which the ball rests on it; IncrementPlatform moves both
 * together. skippedPlatforms counts the gaps since the last bounce and drives both the score and
 * the smash. The tower's events carry the results to the rest of the game.
 */
#include "spiral/helix_ball.h"

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_platform.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace Gyrelle {

// The assert disappears in release builds, so callers must know that a tower exists; update checks
// for one first.
Gyrelle& HelixBall::tower() const {
    auto t = Gyrelle::instance(engine());
    assert(t && "the ball needs a tower in its scene");
    return *t;
}

engine::Ref<engine::Rigidbody> HelixBall::rigidbody() {
    if (!body_) body_ = getComponent<engine::Rigidbody>();
    return body_;
}

engine::Ref<engine::Renderer> HelixBall::ballRenderer() {
    if (!renderer_) renderer_ = getComponent<engine::Renderer>();
    return renderer_;
}

void HelixBall::start() {
    auto mesh = getComponent<engine::MeshRenderer>();
    const float extent = mesh ? mesh->bounds().extents.y : 0;
    ballExtents = extent;
    targetHeight = extent;
}

engine::Vector3 HelixBall::targetPosition() const {
    const engine::Vector3 p = transform().position();
    return {p.x, targetHeight, p.z};
}

int32_t HelixBall::score() const { return tower().score; }

// The score is stored before the event, so listeners that read the tower see the new total while
// their argument is only the change.
void HelixBall::setScore(int32_t value) {
    Gyrelle& t = tower();
    const int32_t previous = t.score;
    t.score = value;
    t.onScoreUpdated.invoke(value - previous);
}

void HelixBall::SkipPlatform() { targetHeight -= tower().platformInterval; }

void HelixBall::update() {
    auto towerRef = Gyrelle::instance(engine());
    if (!towerRef || !towerRef->gameActive) return;
    Gyrelle& t = *towerRef;
    const float dt = engine().time().deltaTime();

    // velocity is a distance per frame, so gravity is scaled by the frame time but the move below
    // is not. maxVelocity must not be negative, or the clamp's bounds would be reversed.
    velocity = std::clamp(velocity - gravityForce * dt, -maxVelocity, maxVelocity);
    auto body = rigidbody();
    body->movePosition(body->position() + engine::Vector3{0, velocity, 0});
    if (body->position().y - targetHeight >= 0) return;

    engine::Ref<engine::Collider> hit;
    if (BallHittingPlatform(hit)) {
        // Puts the ball back at the rest height, so a fast frame's overshoot does not leave it
        // inside the platform.
        body->movePosition(targetPosition());
        const engine::SceneObject& surface = hit->gameObject();
        if (surface.compareTag(kSafeTag)) {
            Bounce();
        } else if (surface.compareTag(kUnsafeTag)) {
            // Three or more gaps in a row reach Bounce, whose smash branch starts at the same
            // count; with two the ball breaks.
            if (skippedPlatforms > kBreakLimit) {
                Bounce();
            } else {
                Explode();
                t.onHitBadPlatform.invoke();
            }
        } else if (surface.compareTag(kFinishTag)) {
            // Reaching the target exactly counts as a win.
            if (t.score < t.targetScore) t.onTargetNotReached.invoke();
            else t.onWon.invoke();
        }
        return;
    }

    // Over a gap. The base's "Finish" collider keeps the ball from falling past the last platform.
    if (size_t(t.platformsPassed) < t.platforms.size()) t.platforms[size_t(t.platformsPassed)]->Explode();
    else engine::log::error("HelixBall: no platform " + std::to_string(t.platformsPassed) + " below the ball; the base needs a \"Finish\" collider on the \"Platform\" layer");
    // The platform is exploded before this step, because the step moves the index to the next one.
    IncrementPlatform();
    ++skippedPlatforms;
    // Each further gap in one fall is worth more: with platformScore 1, three gaps in a row add 1,
    // 2 and 3, six in all.
    setScore(score() + t.platformScore * skippedPlatforms);
    t.onSkippedPlatform.invoke(skippedPlatforms);
}

// Only when all three rays miss does the ball count as over a gap. With an interval of 2 each ray
// is 1 long, too short to reach a platform a whole interval lower. `chosen` must come in unset, or
// an unsafe hit could not claim it.
bool HelixBall::BallHittingPlatform(engine::Ref<engine::Collider>& chosen) {
    auto* physics = engine::PhysicsWorld::of(engine());
    if (!physics) return false;
    const float length = 0.5f * tower().platformInterval;
    const uint32_t mask = engine::Layers::mask({kPlatformLayer});
    const engine::Vector3 centre = targetPosition();
    const engine::Vector3 offset = engine::Vector3::forward() * (ballExtents * 0.5f);
    const engine::Vector3 origins[3] = {centre + offset, centre, centre - offset};

    bool any = false;
    engine::Ref<engine::Collider> last;
    for (const engine::Vector3& origin : origins) {
        engine::RaycastHit hit;
        if (!physics->raycast(origin, engine::Vector3::down(), hit, length, mask)) continue;
        any = true;
        if (!chosen && hit.collider->gameObject().compareTag(kUnsafeTag)) chosen = hit.collider;
        last = hit.collider;
    }
    if (!chosen) chosen = last;
    return any;
}

void HelixBall::Bounce() {
    Gyrelle& t = tower();
    // Once every child platform is passed, no platform is left to smash and the ball only bounces.
    const bool overBase = t.platformsPassed == t.platformParent->childCount();
    if (skippedPlatforms >= kSmashAfter && !overBase) {
        t.platforms[size_t(t.platformsPassed)]->Explode();
        // A smash scores a flat double platformScore, whatever the length of the fall.
        setScore(score() + 2 * t.platformScore);
        IncrementPlatform();
        t.onSmashedPlatform.invoke();
    } else {
        t.onHitPlatform.invoke(skippedPlatforms);
    }
    velocity = jumpStrength;
    // Cleared last, because the test and the event above still need the count.
    skippedPlatforms = 0;
}

void HelixBall::IncrementPlatform() {
    Gyrelle& t = tower();
    ++t.platformsPassed;
    targetHeight -= t.platformInterval;
}

// Hides the ball but keeps its object, so the game flow can show it again when play continues.
void HelixBall::Explode() {
    if (auto r = ballRenderer()) r->setEnabled(false);
    if (chunks) chunks->setActive(true);
}

}  // namespace Gyrelle
