/*
 * Waits a set number of frames after the start step, then writes a length in inches to one edge or
 * dimension of the component's own rectangle through RectTransformExtensions. The size is applied
 * once and does not follow later screen changes.
 */
#include "menu/physical_size_ui.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "menu/rect_transform_extensions.h"

namespace ShredderGame {

void PhysicalSizeUI::start() { startSequence(applyAfterDelay()); }

engine::Sequence PhysicalSizeUI::applyAfterDelay() {
    // A zero or negative frameDelay skips the loop, so the size is applied without waiting for a
    // frame.
    for (int frame = 0; frame < frameDelay; ++frame) co_await engine::nextFrame();
    apply();
}

void PhysicalSizeUI::apply() {
    auto rt = getComponent<engine::RectTransform>();
    if (!rt) {
        engine::log::error("PhysicalSizeUI on \"" + gameObject().path() + "\": no RectTransform");
        return;
    }
    using X = RectTransformExtensions;
    switch (dimension) {
    case Dimension::Left: X::SetLeft(*rt, sizeInInches, true); break;
    case Dimension::Right: X::SetRight(*rt, sizeInInches, true); break;
    case Dimension::Top: X::SetTop(*rt, sizeInInches, true); break;
    case Dimension::Bottom:
        sizeInInches = kDefaultInches;
        X::SetBottom(*rt, sizeInInches, true);
        break;
    case Dimension::Width: X::SetWidth(*rt, sizeInInches, true); break;
    case Dimension::Height: X::SetHeight(*rt, sizeInInches, true); break;
    }
}

}  // namespace ShredderGame
