#include "menu/rate_us.h"

#include "engine/core/scene_object.h"

namespace ShredderGame {

void RateUs::OpenStars() {
    ++timesOpened_;
    gameObject().setActive(true);
}

}  // namespace ShredderGame
