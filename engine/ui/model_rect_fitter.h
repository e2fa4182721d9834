#pragma once
// Keeps a 3D model (the MeshFilter on the same object) inside a UI rectangle as the camera that
// draws the canvas sees it, at every aspect: each layout pass puts the model's bounds centre on
// the camera's ray through the rectangle's centre, just in front of the rectangle's plane, and
// scales it to `fill` of the largest size whose oriented bounds stay inside the rectangle (less
// `padding`, canvas units). With `keepClearOf` active (a badge in a corner) the model fits the
// largest part of the rectangle beside, below or above it instead. The model's rotation stays its
// own. Without a camera or a mesh it leaves the model where it is.
//
//   auto fit = model->addComponent<engine::ModelRectFitter>();
//   fit->area = card;                 // unset: the parent's rectangle
//   fit->padding = {12, 12, 12, 56};
//   fit->keepClearOf = badge;         // skipped while the badge is inactive

#include "engine/core/component.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ModelRectFitter : public Component {
public:
    ModelRectFitter() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

    Ref<RectTransform> area;
    RectOffset padding;
    Ref<RectTransform> keepClearOf;
    float fill = 0.9f;

    // Called by the layout pass once the rectangle has its place for this frame.
    void apply();
};

}  // namespace engine
