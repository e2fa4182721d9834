#include "spiral/register_spiral_types.h"

#include "engine/core/reflection.h"
#include "engine/render/trail_renderer.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_cam.h"
#include "spiral/helix_chunk.h"
#include "spiral/helix_controller.h"
#include "spiral/helix_platform.h"
#include "spiral/helix_platform_rotator.h"

namespace Gyrelle {

void registerSpiralTypes(engine::TypeRegistry& registry) {
    registry.add<Gyrelle>("Gyrelle")
        .field("ball", &Gyrelle::ball)
        .field("controller", &Gyrelle::controller)
        .field("cam", &Gyrelle::cam)
        .field("platformTemplate", &Gyrelle::platformTemplate)
        .field("cylinder", &Gyrelle::cylinder)
        .field("platformParent", &Gyrelle::platformParent)
        .field("basePlatform", &Gyrelle::basePlatform)
        .field("platforms", &Gyrelle::platforms)
        .field("numberOfPlatforms", &Gyrelle::numberOfPlatforms)
        .field("platformInterval", &Gyrelle::platformInterval)
        .field("platformRotateSpeed", &Gyrelle::platformRotateSpeed)
        .field("platformScore", &Gyrelle::platformScore)
        .field("platformsStatic", &Gyrelle::platformsStatic)
        .field("difficulty", &Gyrelle::difficulty)
        .field("targetScore", &Gyrelle::targetScore)
        .field("gameActive", &Gyrelle::gameActive)
        .field("platformsPassed", &Gyrelle::platformsPassed)
        .field("score", &Gyrelle::score)
        .field("onLoadHelix", &Gyrelle::onLoadHelix)
        .field("onHitPlatform", &Gyrelle::onHitPlatform)
        .field("onHitBadPlatform", &Gyrelle::onHitBadPlatform)
        .field("onSkippedPlatform", &Gyrelle::onSkippedPlatform)
        .field("onSmashedPlatform", &Gyrelle::onSmashedPlatform)
        .field("onScoreUpdated", &Gyrelle::onScoreUpdated)
        .field("onWon", &Gyrelle::onWon)
        .field("onTargetNotReached", &Gyrelle::onTargetNotReached)
        .operation("ClearPlatforms", &Gyrelle::ClearPlatforms)
        .operation("Build", &Gyrelle::Build)
        // The pause switch for scene connections.
        .operation("SetGameActive", true, [](Gyrelle& g, const engine::Value& v) { g.gameActive = v.asBool(); });
    registry.add<HelixPlatform>("HelixPlatform")
        .field("platforms", &HelixPlatform::platforms)
        .field("badPlatforms", &HelixPlatform::badPlatforms)
        .field("gapSize", &HelixPlatform::gapSize)
        .field("badSize", &HelixPlatform::badSize)
        .field("rotatorSize", &HelixPlatform::rotatorSize)
        .field("meshes", &HelixPlatform::meshes)
        .field("colliders", &HelixPlatform::colliders)
        .field("chunks", &HelixPlatform::chunks)
        .operation("Randomize", &HelixPlatform::Randomize)
        .operation("Preview", &HelixPlatform::Preview)
        .operation("Explode", &HelixPlatform::Explode);
    registry.add<HelixPlatformRotator>("HelixPlatformRotator").field("angle", &HelixPlatformRotator::angle);
    registry.add<HelixBall>("HelixBall")
        .field("jumpStrength", &HelixBall::jumpStrength)
        .field("gravityForce", &HelixBall::gravityForce)
        .field("maxVelocity", &HelixBall::maxVelocity)
        .field("chunks", &HelixBall::chunks)
        .field("trail", &HelixBall::trail)
        .field("ballExtents", &HelixBall::ballExtents)
        .field("targetHeight", &HelixBall::targetHeight)
        .field("velocity", &HelixBall::velocity)
        .field("skippedPlatforms", &HelixBall::skippedPlatforms)
        .operation("ResetVelocity", &HelixBall::ResetVelocity)
        .operation("ResetSkipped", &HelixBall::ResetSkipped)
        .operation("SkipPlatform", &HelixBall::SkipPlatform);
    registry.add<HelixChunk>("HelixChunk")
        .field("forceStrength", &HelixChunk::forceStrength)
        .field("disableOnly", &HelixChunk::disableOnly)
        .field("source", &HelixChunk::source)
        .operation("ResetChunk", &HelixChunk::ResetChunk);
    registry.add<HelixController>("HelixController").field("sensitivity", &HelixController::sensitivity);
    registry.add<HelixCam>("HelixCam");
}

}  // namespace Gyrelle
