#pragma once
// The spiral scene's link to the rewarded videos. The game flow asks it to show a video when a
// broken ball is offered a continue; when the video closes it calls the game flow's
// watchedFullVideo or didNotWatchFullVideo. Without an advertising network no video is ever
// loaded, so nothing is shown.

#include "engine/core/component.h"

namespace Gyrelle {

class HelixAdsScript : public engine::Component {
public:
    HelixAdsScript() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    // Shows the loaded video; false when none is loaded (nothing is shown then).
    virtual bool showRewardedAd() { return false; }
};

}  // namespace Gyrelle
