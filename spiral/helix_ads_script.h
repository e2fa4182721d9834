#pragma once
// The spiral scene's link to the rewarded videos. At start it stores the build's store and debug
// switch, selects the store's identifiers (the network's test identifiers in a debug build),
// initialises the network and its partners and forces a remote-settings refresh; the first
// completed refresh requests the first video. The game flow asks it to show a video when a
// broken ball is offered a continue; when the video closes it calls the game flow's
// watchedFullVideo (the reward was granted) or didNotWatchFullVideo, and loads the next video.
// Its handlers leave the network's video object when the component goes, so a scene that has
// been left never acts on later videos.

#include "engine/core/component.h"
#include "engine/core/sequence.h"

#include <string>

namespace engine {
class RewardedVideo;
struct VideoReward;
}  // namespace engine

namespace Gyrelle {

class HelixAdsScript : public engine::Component {
public:
    static constexpr const char* kStoreKey = "store";
    static constexpr const char* kDebugKey = "is_debug";

    std::string storeSource;
    bool isDebug = false;
    bool showMediationTestSuites = false;
    std::string appId;
    std::string rewardedAdUnitId;
    std::string partnerAdUnitId;

    HelixAdsScript() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    void awake() override;
    void start() override;
    void onDestroy() override;

    void setStoreUsingAndVariables();
    void checkIfEnabledForDebug();
    void initializePartnersAdNetworks();
    void RemoteSettingsUpdateCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);
    void checkRewardedAdFromRemoteSettings();
    // Shows the loaded video; false when none is loaded (nothing is shown then).
    virtual bool showRewardedAd();

    bool didRequestRewarded() const { return didRequestRewarded_; }

private:
    engine::Sequence StartSequence();
    void requestRewardedAd();
    void loadRewardedAd();
    void resumeHelixGame(engine::RewardedVideo& sender, const engine::VideoReward& reward);
    void refreshRewardedAd(engine::RewardedVideo& sender);
    bool debugLinesEnabled() const;
    void detach();

    engine::RewardedVideo* rewardedAd_ = nullptr;
    int rewardedHandler_ = 0;
    int closedHandler_ = 0;
    bool didRequestRewarded_ = false;
    bool completedRewardedAd_ = false;
};

}  // namespace Gyrelle
