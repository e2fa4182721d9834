#pragma once
// Sizes its own rectangle to its content: the preferred size of a horizontal layout group on
// the same object, or of a text label (its width on one line).

#include "engine/core/component.h"

namespace engine {

enum class FitMode { Unconstrained = 0, PreferredSize = 2 };

class ContentSizeFitter : public Component {
public:
    ContentSizeFitter() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Called by the layout pass, children first.
    void apply();
};

}  // namespace engine
