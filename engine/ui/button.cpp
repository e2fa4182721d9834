/*
 * Sends pointer clicks through Press, so they meet the same active and interactable check as calls
 * from code.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::onPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
