/*
 * Measures the object's content, an enabled layout group first or else a text label, and writes
 * the result into its rectangle on the axes set to PreferredSize.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/engine.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

void ContentSizeFitter::apply() {
    auto rt = getComponent<RectTransform>();
    if (!rt) return;
    // -1 stands for "nothing measured": without a group or label both sizes stay negative and the
    // rectangle is left alone, while a measured 0 is still applied.
    float width = -1, height = -1;
    if (auto group = getComponent<HorizontalLayoutGroup>(); group && group->enabled()) {
        width = group->preferredWidth();
        height = group->preferredHeight();
    } else if (auto label = getComponent<Text>()) {
        TextSettings settings;
        settings.fontSize = static_cast<float>(label->fontSize);
        settings.lineSpacing = label->lineSpacing;
        settings.wrap = false;
        settings.language = label->language;
        TextLayout laid = textEngine(engine()).layout(label->text, settings, {0, 0}, {0, 0});
        width = laid.preferredWidth;
        height = laid.boundsMax.y - laid.boundsMin.y;
    }
    if (horizontalFit == FitMode::PreferredSize && width >= 0) rt->setSizeWithCurrentAnchors(0, width);
    if (verticalFit == FitMode::PreferredSize && height >= 0) rt->setSizeWithCurrentAnchors(1, height);
}

}  // namespace engine
