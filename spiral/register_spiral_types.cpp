/*
 * Makes the spiral mini-game's classes known to the engine by name, so that scene data can fill
 * their fields and connect events to their operations. It first sets up the loaders for two data
 * assets, HelixLevels and HelixTheme, then describes the components one after another with chained
 * calls on the registry. The strings are the contract with stored data: each field name repeats
 * its C++ member, but the compiler checks only the member pointer, so after renaming a member
 * either the string stays or the data changes with it. Run it before loading anything that refers
 * to these names.
 */
#include "spiral/register_spiral_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/text.h"
#include "localization/localized_number.h"
#include "menu/popup.h"
#include "spiral/gyrelle.h"
#include "spiral/helix_ads_script.h"
#include "spiral/helix_audio.h"
#include "spiral/helix_ball.h"
#include "spiral/helix_cam.h"
#include "spiral/helix_chunk.h"
#include "spiral/helix_controller.h"
#include "spiral/helix_game.h"
#include "spiral/helix_levels.h"
#include "spiral/helix_loader.h"
#include "spiral/helix_platform.h"
#include "spiral/helix_platform_rotator.h"
#include "spiral/helix_sky_backdrop.h"
#include "spiral/helix_text.h"
#include "spiral/helix_theme.h"
#include "spiral/range_increment_attribute.h"

#include <fstream>
#include <sstream>

namespace Gyrelle {

namespace {

// A data asset read from its content file with T::parse.
template <class T>
void registerDataAsset() {
    // The lambda captures nothing, so the library can keep it after this function returns. A null
    // result means failure, with the reason in error.
    engine::AssetLibrary::registerLoader<T>([](engine::Engine& engine, const std::string& path, std::string& error) {
        // The path is relative to the content root; with an absolute one, operator/ would drop the
        // root altogether.
        std::ifstream in(engine.contentRoot() / path);
        if (!in) {
            // HelixTheme::parse prefixes its messages with the path in the same way, so a theme
            // that fails to load is named whichever step refused it.
            error = path + ": missing";
            // Spelled out because both returns must have the same type for the lambda's return
            // type to be deduced; a bare nullptr would not compile next to parse's shared pointer.
            return std::shared_ptr<T>();
        }
        std::stringstream text;
        // An empty file sets the fail bit of text, since nothing is inserted, but str() still
        // yields an empty string and parse decides what that means.
        text << in.rdbuf();
        return T::parse(text.str(), path, error);
    });
}

}  // namespace

void registerSpiralTypes(engine::TypeRegistry& registry) {
    // Loaders go into AssetLibrary through a static call, not into the registry passed in. Another
    // data asset of this kind needs a static parse like HelixTheme's and a line here.
    registerDataAsset<HelixLevels>();
    registerDataAsset<HelixTheme>();

    // Inside this namespace the bare name Gyrelle means the class, so &Gyrelle::ball is a member
    // pointer. The attribute call names no field: it belongs to platformRotateSpeed, registered
    // just before it, and must move with it. SetGameActive is a lambda because it sets a plain
    // field, converting the engine's Value with asBool.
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
        .attribute(std::make_shared<RangeIncrementAttribute>(Gyrelle::kMinRotateSpeed, Gyrelle::kMaxRotateSpeed,
                                                             Gyrelle::kRotateSpeedStep))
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
    // Field names need to be unique only within their type: platforms also appears under Gyrelle,
    // and chunks under HelixBall.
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
    // Nothing to set or bind, but the name must still be registered for scene data to refer to the
    // component.
    registry.add<HelixCam>("HelixCam");
    // Operation names keep the members' mixed casing, WatchVideo beside watchedFullVideo; use the
    // same spelling in a connection.
    registry.add<HelixGame>("HelixGame")
        .field("infiniteScoreText", &HelixGame::infiniteScoreText)
        .field("regularScoreText", &HelixGame::regularScoreText)
        .field("targetText", &HelixGame::targetText)
        .field("levelText", &HelixGame::levelText)
        .field("timerText", &HelixGame::timerText)
        .field("timerBacking", &HelixGame::timerBacking)
        .field("platformText", &HelixGame::platformText)
        .field("popup", &HelixGame::popup)
        .field("levels", &HelixGame::levels)
        .field("infiniteDifficultyChangeNumber", &HelixGame::infiniteDifficultyChangeNumber)
        .operation("LoadCurrentConfig", &HelixGame::LoadCurrentConfig)
        .operation("UpdateScore", &HelixGame::UpdateScore)
        .operation("LostPlatform", &HelixGame::LostPlatform)
        .operation("LostEnd", &HelixGame::LostEnd)
        .operation("Won", &HelixGame::Won)
        .operation("GoToMenu", &HelixGame::GoToMenu)
        .operation("ReloadScene", &HelixGame::ReloadScene)
        .operation("WatchVideo", &HelixGame::WatchVideo)
        .operation("watchedFullVideo", &HelixGame::watchedFullVideo)
        .operation("didNotWatchFullVideo", &HelixGame::didNotWatchFullVideo);
    registry.add<HelixText>("HelixText")
        .field("textTemplate", &HelixText::textTemplate)
        .field("timer", &HelixText::timer)
        .field("target", &HelixText::target)
        .operation("SetScore", &HelixText::SetScore);
    registry.add<HelixLoader>("HelixLoader")
        .field("levels", &HelixLoader::levels)
        .field("levelObjects", &HelixLoader::levelObjects)
        .field("infiniteObjects", &HelixLoader::infiniteObjects)
        .field("levelValue", &HelixLoader::levelValue)
        .field("totalLevelValue", &HelixLoader::totalLevelValue)
        .field("scoreValue", &HelixLoader::scoreValue)
        .operation("LoadGyrelle", &HelixLoader::LoadGyrelle);
    // The order of these lines has no bearing on which colour goes where: ballMaterial precedes
    // cylinderMaterial here, while the list that start() passes to Apply has them the other way
    // round. The order of the entries in themes does matter, as it gives the index that
    // appliedTheme() returns.
    registry.add<HelixThemeApplicator>("HelixThemeApplicator")
        .field("themes", &HelixThemeApplicator::themes)
        .field("goodMaterial", &HelixThemeApplicator::goodMaterial)
        .field("finalMaterial", &HelixThemeApplicator::finalMaterial)
        .field("badMaterial", &HelixThemeApplicator::badMaterial)
        .field("ballMaterial", &HelixThemeApplicator::ballMaterial)
        .field("cylinderMaterial", &HelixThemeApplicator::cylinderMaterial)
        .field("trailMaterial", &HelixThemeApplicator::trailMaterial)
        .field("skyMaterial", &HelixThemeApplicator::skyMaterial);
    // The names of the source fields serve twice, since a PlaySource connection carries one as
    // text and sourceNamed looks it up. Renaming a field therefore concerns such connections as
    // well.
    registry.add<HelixAudio>("HelixAudio")
        .field("bounce", &HelixAudio::bounce)
        .field("explodingPlatform", &HelixAudio::explodingPlatform)
        .field("win", &HelixAudio::win)
        .field("lose", &HelixAudio::lose)
        .operation("SetVolume", &HelixAudio::SetVolume)
        .operation("PlaySmash", &HelixAudio::PlaySmash)
        // Scene connections pass the source by its field's name.
        .operation("PlaySource", true,
                   [](HelixAudio& a, const engine::Value& v) { a.PlaySource(a.sourceNamed(v.asString())); });
    registry.add<HelixSkyBackdrop>("HelixSkyBackdrop").field("sky", &HelixSkyBackdrop::sky);
    registry.add<HelixAdsScript>("HelixAdsScript")
        .field("storeSource", &HelixAdsScript::storeSource)
        .field("isDebug", &HelixAdsScript::isDebug)
        .field("showMediationTestSuites", &HelixAdsScript::showMediationTestSuites)
        .field("appId", &HelixAdsScript::appId)
        .field("rewardedAdUnitId", &HelixAdsScript::rewardedAdUnitId)
        .field("partnerAdUnitId", &HelixAdsScript::partnerAdUnitId)
        .operation("checkRewardedAdFromRemoteSettings", &HelixAdsScript::checkRewardedAdFromRemoteSettings);
}

}  // namespace Gyrelle
