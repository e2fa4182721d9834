#pragma once
// Lays its active children out in a row, left to right, inside its rectangle less the padding,
// `spacing` apart. Children keep their own sizes unless the group controls them; with
// force-expand the free width is shared out among the children's slots (and given to the
// children when the group controls their width). `childAlignment` places the row and each
// child within its slot. Children are anchored to the group's top-left corner.

#include "engine/core/component.h"
#include "engine/core/record.h"
#include "engine/text/text_engine.h"

namespace engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("left", &RectOffset::left), field("right", &RectOffset::right),
                               field("top", &RectOffset::top), field("bottom", &RectOffset::bottom));
    }
};

class RectTransform;

class HorizontalLayoutGroup : public Component {
public:
    HorizontalLayoutGroup();

    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // Padding plus the children's widths and spacing; the tallest child plus padding.
    float preferredWidth() const;
    float preferredHeight() const;

    // Places the children (called by the layout pass before they are written to transforms).
    void arrange();

private:
    std::vector<RectTransform*> layoutChildren() const;
};

}  // namespace engine
