/*
 * Shows and hides the rating dialog by switching its object and backdrop image together, counts
 * the openings, and reads the backdrop back as the open state.
 */
#include "menu/rate_us.h"

#include "engine/core/scene_object.h"

namespace ShredderGame {

void RateUs::OpenStars() {
    ++timesOpened_;
    setShown(true);
}

void RateUs::CloseStars() { setShown(false); }

void RateUs::setShown(bool shown) {
    gameObject().setActive(shown);
    if (auto backdrop = getComponent<engine::UiImage>()) backdrop->setEnabled(shown);
}

bool RateUs::open() const {
    auto backdrop = getComponent<engine::UiImage>();
    return backdrop && backdrop->enabled();
}

}  // namespace ShredderGame
