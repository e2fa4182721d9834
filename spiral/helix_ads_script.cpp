/*
 * Brings up the rewarded videos for the scene and turns their outcome into a call on the game
 * flow. The start sequence settles the identifiers, hands them to the network, and then subscribes
 * to remote settings; the first completed refresh attaches two handlers and loads a video. After
 * that the cycle feeds itself, since each close loads the next video. The reward handler only sets
 * completedRewardedAd_, and the close handler reads and clears it, so the outcome depends on the
 * reward arriving before the close.
 */
#include "spiral/helix_ads_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/launch_config.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/rewarded_video.h"
#include "localization/localization_manager.h"
#include "spiral/helix_audio.h"
#include "spiral/helix_game.h"

namespace Gyrelle {
namespace {

// A missing store, a missing key or a value other than 1 means no debug lines. It is a free
// function so that the remote-settings callback can still use it once the component is gone.
bool debugLinesIn(const engine::PreferenceStore* prefs) {
    return prefs && prefs->hasKey(HelixAdsScript::kDebugKey) && prefs->getInt(HelixAdsScript::kDebugKey) == 1;
}

}  // namespace

void HelixAdsScript::awake() {
    // The launch configuration stands in for the build's store, debug and test-suite switches.
    if (auto* config = engine().service<engine::LaunchConfig>()) {
        // Only the switches present in the configuration replace the component's own values; an
        // absent one leaves its field as it was.
        if (config->store) storeSource = *config->store;
        if (config->debug) isDebug = *config->debug;
        if (config->mediationTestSuite) showMediationTestSuites = *config->mediationTestSuite;
    }
}

void HelixAdsScript::start() { startSequence(StartSequence()); }

void HelixAdsScript::onDestroy() { detach(); }

// The order matters: the debug step overwrites identifiers chosen by the store step, and the
// network step passes the result on. Swapping the first two would put the store's identifiers back
// in a debug build.
engine::Sequence HelixAdsScript::StartSequence() {
    setStoreUsingAndVariables();
    checkIfEnabledForDebug();
    initializePartnersAdNetworks();
    if (auto* remote = engine().service<engine::RemoteSettings>()) {
        // Kept for the whole run: a scene left since then only logs.
        engine::Engine* host = &engine();
        remote->subscribe([ads = self<HelixAdsScript>(), host](bool fromServer, bool changed, int response) {
            if (ads) ads->RemoteSettingsUpdateCompleted(fromServer, changed, response);
            else if (debugLinesIn(host->service<engine::PreferenceStore>()))
                engine::log::info("GM >>> Helix: Got remote settings!");
        });
        // Forced only after subscribing, so the completion of this refresh finds the callback in
        // place.
        remote->forceUpdate();
    }
    co_await engine::nextFrame();
}

bool HelixAdsScript::debugLinesEnabled() const { return debugLinesIn(engine().service<engine::PreferenceStore>()); }

// Saves the store name and reads it back, so the identifiers are picked by what the preferences
// hold. Without preferences storeSource is used directly.
void HelixAdsScript::setStoreUsingAndVariables() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    std::string store = storeSource;
    if (prefs) {
        prefs->setString(kStoreKey, storeSource);
        prefs->save();
        store = prefs->getString(kStoreKey, storeSource);
    }
    engine::AdIdentifiers::Group group;
    if (auto* identifiers = engine().service<engine::AdIdentifiers>()) group = identifiers->forStore(store);
    else engine::log::warning("HelixAdsScript: no video identifiers; they stay empty");
    appId = group.appId;
    rewardedAdUnitId = group.rewardedAdUnitId;
    partnerAdUnitId = group.partnerAdUnitId;
}

// Replaces the rewarded and partner identifiers in a debug build and leaves appId as the store
// step set it. Any store other than "apple" takes the Android test group. The debug switch is
// written in both cases, so a 1 left by an earlier debug build becomes 0.
void HelixAdsScript::checkIfEnabledForDebug() {
    auto* prefs = engine().service<engine::PreferenceStore>();
    if (isDebug) {
        const std::string store = prefs ? prefs->getString(kStoreKey, storeSource) : storeSource;
        engine::AdIdentifiers::Group test;
        if (auto* identifiers = engine().service<engine::AdIdentifiers>())
            test = store == "apple" ? identifiers->iosTest : identifiers->androidTest;
        rewardedAdUnitId = test.rewardedAdUnitId;
        partnerAdUnitId = test.partnerAdUnitId;
    }
    if (!prefs) return;
    prefs->setInt(kDebugKey, isDebug ? 1 : 0);
    prefs->save();
}

// Needs appId and partnerAdUnitId to be settled. Both partners are initialised before the network
// itself, and the test suite gets its translated texts before it opens.
void HelixAdsScript::initializePartnersAdNetworks() {
    auto* network = engine().service<engine::RewardedVideoNetwork>();
    if (!network) {
        engine::log::warning("HelixAdsScript: no video network; no video will be shown");
        return;
    }
    network->initializeFirstPartner();
    network->initializeSecondPartner(partnerAdUnitId);
    network->initialize(appId);
    if (!showMediationTestSuites) return;
    engine::TestSuiteTexts texts;
    texts.title = LocalizationManager::LookUp("Mediation Test Suite");
    texts.network = LocalizationManager::LookUp("Rewarded video network");
    texts.firstPartner = LocalizationManager::LookUp("First mediation partner");
    texts.secondPartner = LocalizationManager::LookUp("Second mediation partner");
    texts.rewardedVideo = LocalizationManager::LookUp("Rewarded video");
    texts.initialized = LocalizationManager::LookUp("Initialized");
    texts.notInitialized = LocalizationManager::LookUp("Not initialized");
    texts.loaded = LocalizationManager::LookUp("Loaded");
    texts.notLoaded = LocalizationManager::LookUp("Not loaded");
    texts.close = LocalizationManager::LookUp("Close");
    network->setTestSuiteTexts(texts);
    network->openMediationTestSuite(appId);
}

void HelixAdsScript::RemoteSettingsUpdateCompleted(bool, bool, int) {
    if (debugLinesEnabled()) engine::log::info("GM >>> Helix: Got remote settings!");
    checkRewardedAdFromRemoteSettings();
}

// Remote settings can complete more than once, but only the first completion requests a video. The
// flag is set before the request, so a request that finds no network is not repeated by a later
// refresh.
void HelixAdsScript::checkRewardedAdFromRemoteSettings() {
    if (didRequestRewarded_) return;
    didRequestRewarded_ = true;
    requestRewardedAd();
}

void HelixAdsScript::requestRewardedAd() {
    if (debugLinesEnabled()) engine::log::info("GM >>> Helix: Get a rewarded");
    auto* network = engine().service<engine::RewardedVideoNetwork>();
    if (!network) return;
    // Drops handlers from an earlier request, so that one close could not be reported twice; on
    // the first request there is no video object and this does nothing.
    detach();
    rewardedAd_ = &network->rewardedVideo();
    rewardedHandler_ = rewardedAd_->addRewardedHandler(
        [this](engine::RewardedVideo& sender, const engine::VideoReward& reward) { resumeHelixGame(sender, reward); });
    closedHandler_ = rewardedAd_->addClosedHandler([this](engine::RewardedVideo& sender) { refreshRewardedAd(sender); });
    loadRewardedAd();
}

// Needs rewardedAd_ to be set: requestRewardedAd sets it just before loading, and the close
// handler exists only after that.
void HelixAdsScript::loadRewardedAd() { rewardedAd_->load(engine::AdRequest{}, rewardedAdUnitId); }

// True means only that the video was started; the outcome reaches the game flow later, through the
// close handler.
bool HelixAdsScript::showRewardedAd() {
    if (!rewardedAd_ || !rewardedAd_->isLoaded()) return false;
    // The video's sound follows the game's sound switch as it is now.
    if (auto* network = engine().service<engine::RewardedVideoNetwork>()) {
        auto* prefs = engine().service<engine::PreferenceStore>();
        // A missing setting or a stored 1 gives volume 1, a stored 0 gives 0. Without preferences
        // the video plays with sound.
        network->setApplicationVolume(prefs && prefs->getInt(HelixAudio::kVolumeKey, 1) != 1 ? 0.0f : 1.0f);
    }
    rewardedAd_->show();
    return true;
}

// Play does not resume here, because the video is still open; the flag waits for the close.
void HelixAdsScript::resumeHelixGame(engine::RewardedVideo&, const engine::VideoReward&) { completedRewardedAd_ = true; }

// A reward followed by a close ends in watchedFullVideo, a close alone in didNotWatchFullVideo.
// The flag is cleared before the game flow is called, so the next video starts without a reward.
void HelixAdsScript::refreshRewardedAd(engine::RewardedVideo&) {
    loadRewardedAd();
    auto game = engine().findObjectOfType<HelixGame>();
    if (completedRewardedAd_) {
        completedRewardedAd_ = false;
        if (game) game->watchedFullVideo();
    } else if (game) {
        game->didNotWatchFullVideo();
    }
}

// Both handlers capture this component's raw pointer, so they must be gone before it is destroyed.
void HelixAdsScript::detach() {
    if (!rewardedAd_) return;
    rewardedAd_->removeHandler(rewardedHandler_);
    rewardedAd_->removeHandler(closedHandler_);
    rewardedHandler_ = closedHandler_ = 0;
}

}  // namespace Gyrelle
