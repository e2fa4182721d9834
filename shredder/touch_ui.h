#pragma once
// The item tray at the bottom of the screen.

#include "engine/core/component.h"

namespace ShredderGame {

class TouchUI : public engine::Component {
public:
    static inline engine::Ref<TouchUI> instance;

    TouchUI() { wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void awake() override { instance = self<TouchUI>(); }

    // Slides the tray in.
    void Show() { shown_ = true; }
    bool isShown() const { return shown_; }

private:
    bool shown_ = false;
};

}  // namespace ShredderGame
