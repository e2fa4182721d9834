#pragma once
// The star rating dialog: opened once after secondsOfPlay seconds in one level.

#include "engine/core/component.h"

namespace ShredderGame {

class RateUs : public engine::Component {
public:
    float secondsOfPlay = 60;

    RateUs() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    // Opens the dialog on its stars page.
    void OpenStars();

    int timesOpened() const { return timesOpened_; }

private:
    int timesOpened_ = 0;
};

}  // namespace ShredderGame
