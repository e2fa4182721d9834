#pragma once
// Lays its active children out in equal cells, left to right and then top to bottom: as many
// columns as fit its width less the padding (at least one; at most maxColumns when that is
// above 0), each row centred, rows `spacing.y` apart from the top padding down. Children take
// the cell size and are anchored to the group's top-left corner. With fitHeight the group sets
// its own height to its rows (a scroll view's content that grows with the list).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/horizontal_layout_group.h"

namespace engine {

class GridLayoutGroup : public Component {
public:
    GridLayoutGroup();

    RectOffset padding;
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int maxColumns = 0;
    bool fitHeight = false;

    // Columns for `count` children in a group `width` wide.
    int columnsFor(float width, int count) const;
    // Padding plus the rows for `count` children in `columns` columns.
    float heightFor(int count, int columns) const;
    // Places the children (called by the layout pass before they are written to transforms).
    void arrange();
};

}  // namespace engine
