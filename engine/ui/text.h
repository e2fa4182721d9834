#pragma once
// The UI text label: a string drawn in its rectangle with a font size, colour, alignment,
// wrapping and line spacing (1 is normal; -1 stacks the rows upward at normal distance, for
// right-to-left text the Arabic shaper returned last line first). Text is shaped and
// rasterized by the text engine at the canvas's pixel scale; the layout is cached until
// something it depends on changes. Text that does not fit its rectangle at `fontSize` (or would
// have to break inside a word) is drawn at the largest size down to `minFontScale` x `fontSize`
// that fits; wrapping breaks only between words at any size that allows it. Dumps show the
// label's "text".

#include "engine/text/text_engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

#include <string>

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic {
public:
    Text();

    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
    std::string language;  // BCP 47 hint for the font chain; empty guesses from the text
    bool shrinkToFit = true;
    float minFontScale = 0.5f;  // the smallest size shrinking may reach, as a share of fontSize

    // The laid-out glyphs for the current rectangle, in the rectangle's local space.
    const TextLayout& currentLayout(TextEngine& engine, float pixelsPerUnit);
    // Width of the text on one line, canvas units.
    float preferredWidth(TextEngine& engine);
    // The font size the current layout uses (below fontSize when shrunk to fit).
    float laidOutFontSize() const { return laidOutFontSize_; }

    void populateMesh(UiMeshBuilder& builder, const UiDrawContext& context) override;
    void describeForDump(DumpEntry& entry) const override;

private:
    struct Key {
        std::string text;
        int fontSize = 0;
        TextAnchor alignment{};
        HorizontalWrapMode wrap{};
        float lineSpacing = 0, pixelsPerUnit = 0;
        Rect rect;
        std::string language;
        bool shrinkToFit = true;
        float minFontScale = 0;
        uint32_t atlasGeneration = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    TextLayout layout_;
    bool hasLayout_ = false;
    float laidOutFontSize_ = 0;
};

}  // namespace engine
