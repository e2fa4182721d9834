/*
 * Measures a row of children and places them in it. The preferred sizes and arrange both go
 * through layoutChildren, so they agree on which children count: direct ones that are active, not
 * destroyed and have a RectTransform. arrange takes the children's current rectangles as their
 * wanted sizes, then overwrites their anchors, size and position.
 */
#include "engine/ui/horizontal_layout_group.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>

namespace engine {

namespace {
// Both rely on TextAnchor counting in rows of three, left to right and top to bottom: 5 gives 5 %
// 3 = 2, so 1.0 (right), and 5 / 3 = 1, so 0.5 (middle).
float horizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
float verticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }
}  // namespace

HorizontalLayoutGroup::HorizontalLayoutGroup() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

std::vector<RectTransform*> HorizontalLayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    if (!object()) return out;
    for (const auto& child : object()->children())
        if (!child->isDestroyed() && child->activeSelf())
            if (auto rt = child->getComponent<RectTransform>()) out.push_back(rt.get());
    return out;
}

float HorizontalLayoutGroup::preferredWidth() const {
    auto children = layoutChildren();
    float width = static_cast<float>(padding.left + padding.right);
    for (RectTransform* child : children) width += child->rect().width;
    // Without the check, size() - 1 would wrap to a huge number for an empty row.
    if (!children.empty()) width += spacing * static_cast<float>(children.size() - 1);
    return width;
}

float HorizontalLayoutGroup::preferredHeight() const {
    float tallest = 0;
    for (RectTransform* child : layoutChildren()) tallest = std::max(tallest, child->rect().height);
    return tallest + static_cast<float>(padding.top + padding.bottom);
}

void HorizontalLayoutGroup::arrange() {
    auto self = getComponent<RectTransform>();
    if (!self) return;
    auto children = layoutChildren();
    if (children.empty()) return;
    const Rect area = self->rect();
    const float availableWidth = area.width - static_cast<float>(padding.left + padding.right);
    const float availableHeight = area.height - static_cast<float>(padding.top + padding.bottom);
    const float alignX = horizontalFraction(childAlignment), alignY = verticalFractionFromTop(childAlignment);

    std::vector<float> widths, slots;
    float total = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* child : children) {
        widths.push_back(child->rect().width);
        total += widths.back();
    }
    // Negative when the children don't fit; the row then overflows on the right, on both sides or
    // on the left, depending on the alignment.
    const float extra = availableWidth - total;
    const bool expand = childForceExpandWidth && extra > 0;
    for (float& w : widths) {
        // With 400 available, two children of 100 and spacing 20, extra is 180 and each slot
        // becomes 190.
        float slot = w + (expand ? extra / static_cast<float>(children.size()) : 0);
        if (childControlWidth) w = slot;
        slots.push_back(slot);
    }

    float x = static_cast<float>(padding.left) + (expand ? 0 : extra * alignX);
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        float height = child.rect().height;
        if (childControlHeight && childForceExpandHeight) height = availableHeight;
        const float childX = x + (slots[i] - widths[i]) * alignX;
        const float fromTop = static_cast<float>(padding.top) + (availableHeight - height) * alignY;
        child.anchorMin = child.anchorMax = {0, 1};
        child.sizeDelta = {widths[i], height};
        // Moves from the child's top-left corner to its pivot, with y pointing up: 40 high, 10
        // from the top and pivot 0.5 gives -30.
        child.anchoredPosition = {childX + child.pivot.x * widths[i], -(fromTop + (1 - child.pivot.y) * height)};
        x += slots[i] + spacing;
    }
}

}  // namespace engine
