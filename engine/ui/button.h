#pragma once
// A push button: a click (press and release over it) fires onClick while it is interactable.

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    Event<> onClick;

    void onPointerClick(PointerEventData& event) override;
    // Clicks the button from code, with the same interactable check.
    void Press();
};

}  // namespace engine
