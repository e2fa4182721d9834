/*
 * Arranges active children in a centred grid. The group's width fixes the column count, which then
 * gives the optional height and each child's row and column. Placement overwrites the children's
 * anchors, size and position but keeps their pivots.
 */
#include "engine/ui/grid_layout_group.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

GridLayoutGroup::GridLayoutGroup() { wantsUpdate_ = wantsFixedUpdate_ = wantsLateUpdate_ = false; }

int GridLayoutGroup::columnsFor(float width, int count) const {
    const float available = width - float(padding.left + padding.right);
    const float step = cellSize.x + spacing.x;
    // n columns need only n - 1 gaps, hence the extra spacing: width 320, cells 100 and spacing 10
    // give 330 / 110 = 3. The small bias keeps rounding from losing an exact fit.
    int columns = step > 0 ? int(std::floor((available + spacing.x) / step + 1e-4f)) : 1;
    if (maxColumns > 0) columns = std::min(columns, maxColumns);
    // At least 1 even without children, because heightFor and arrange divide by it.
    return std::max(1, std::min(columns, std::max(count, 1)));
}

float GridLayoutGroup::heightFor(int count, int columns) const {
    const int rows = count > 0 ? (count + columns - 1) / columns : 0;
    const float body = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
    return body + float(padding.top + padding.bottom);
}

void GridLayoutGroup::arrange() {
    auto self = getComponent<RectTransform>();
    if (!self || !object()) return;
    std::vector<RectTransform*> children;
    for (const auto& child : object()->children())
        if (!child->isDestroyed() && child->activeSelf())
            if (auto rt = child->getComponent<RectTransform>()) children.push_back(rt.get());
    const int count = int(children.size());
    const float width = self->rect().width;
    const int columns = columnsFor(width, count);
    if (fitHeight) self->setSizeWithCurrentAnchors(1, heightFor(count, columns));
    const float inner = width - float(padding.left + padding.right);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // The last row may be short: with 5 children in those 3 columns it holds 2, is 210 wide
        // and starts at 55.
        const int inRow = std::min(columns, count - row * columns);
        const float rowWidth = float(inRow) * cellSize.x + float(inRow - 1) * spacing.x;
        const float left = float(padding.left) + (inner - rowWidth) * 0.5f + float(column) * (cellSize.x + spacing.x);
        const float top = float(padding.top) + float(row) * (cellSize.y + spacing.y);
        RectTransform& child = *children[size_t(i)];
        child.anchorMin = child.anchorMax = {0, 1};
        child.sizeDelta = cellSize;
        // Offsets run from the top-left anchor to the pivot, with y negative downwards.
        child.anchoredPosition = {left + child.pivot.x * cellSize.x, -(top + (1 - child.pivot.y) * cellSize.y)};
    }
}

}  // namespace engine
