#pragma once
// A panel that slides down from just above its place and back up on a toggle, over 0.25 s
// with easing. A toggle during a slide is dropped.

#include "engine/core/component.h"
#include "engine/core/sequence.h"
#include "engine/ui/rect_transform.h"

namespace ShredderGame {

class SimpleDDL : public engine::Component {
public:
    // A slide is under way.
    bool moving = false;
    // The panel is up out of view.
    bool closed = false;

    static constexpr float kSlideSeconds = 0.25f;

    SimpleDDL() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
    void start() override;
    void Toggle();

private:
    engine::Sequence closeAfterFirstFrame();
    void slide(float from, float to, bool closedAtEnd);
    float panelHeight() const;

    engine::Ref<engine::RectTransform> rect_;
};

}  // namespace ShredderGame
