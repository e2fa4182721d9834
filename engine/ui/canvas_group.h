#pragma once
// Fades and gates a whole subtree: its alpha multiplies into every graphic below, and it can
// stop the subtree from being interactable or from receiving hits.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Clips the drawing and the hit tests of everything below to its own rectangle (scroll view
// viewports, the dropdown's list).
class RectMask2D : public Component {
public:
    RectMask2D() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }
};

}  // namespace engine
