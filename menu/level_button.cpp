/*
 * Fills a level button's labels once at awake and afterwards switches its look through `show`,
 * which the four state methods call with fixed arguments. Every reference is tested first, so a
 * button may lack some of its parts.
 */
#include "menu/level_button.h"

#include "menu/rect_transform_extensions.h"

#include <charconv>

namespace ShredderGame {

void LevelButton::awake() {
    if (image) image->sprite = sprite;
    // levelIndex counts from 0, the label from 1: index 0 shows "1".
    if (levelText) levelText->text = std::to_string(levelIndex + 1);
    if (coinsText) coinsText->text = std::to_string(coinsRequired);
    if (revolutionsPerMinuteText) revolutionsPerMinuteText->text = speedText(revolutionsPerMinute);
}

std::string LevelButton::speedText(float revolutionsPerMinute) {
    char buffer[32];
    // The shortest form of a float fits in 32 characters. to_chars writes no terminating zero, so
    // result.ptr marks the end of the text.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, revolutionsPerMinute);
    return std::string(buffer, result.ptr);
}

void LevelButton::Lock() { show(false, false, true, false, 0, false); }
void LevelButton::Upcoming() { show(false, true, true, false, 0, false); }
void LevelButton::Unlock() { show(true, true, false, true, 0, false); }
// topOffset is static, so one change applies to all buttons at their next Activate().
void LevelButton::Activate() { show(false, false, false, false, topOffset, true); }

void LevelButton::show(bool haloShown, bool priceShown, bool lockShown, bool maskEnabled, float coverTop,
                       bool interactable) {
    if (halo) halo->setActive(haloShown);
    if (price) price->setActive(priceShown);
    if (lockButton) lockButton->setActive(lockShown);
    if (lockMask) lockMask->setEnabled(maskEnabled);
    if (lockRect) RectTransformExtensions::SetTop(*lockRect, coverTop, false);
    if (button) button->interactable = interactable;
}

}  // namespace ShredderGame
