#pragma once
// Text for the user interface: lays out a string in a box with a font size, alignment,
// wrapping and line spacing, and returns textured quads over the glyph atlas.
//
//   engine::TextEngine& text = engine::textEngine(engine);   // fonts from <content>/fonts
//   engine::TextSettings settings;
//   settings.fontSize = 32;
//   settings.alignment = engine::TextAnchor::MiddleCenter;
//   engine::TextLayout laid = text.layout("Hello", settings, {0, 0}, {400, 100});
//   // laid.quads: rectangles in the box's units with coordinates into text.atlas().pages()
//
// Logical text is reordered for display by the bidi algorithm and shaped per script run; text
// that the right-to-left shaper already put into display order is drawn left to right as it
// stands. Rows follow each other downward; a negative line spacing stacks them upward.

#include "engine/core/math.h"
#include "engine/text/font_chain.h"
#include "engine/text/glyph_atlas.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    float fontSize = 14;       // layout units (em size)
    float pixelsPerUnit = 1;   // raster scale: screen pixels per layout unit
    float lineSpacing = 1;     // multiple of the font's line height; negative stacks rows upward
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // wrap at the box's width; otherwise only at "\n"
    std::string language;      // BCP 47 hint ("ja", "zh-Hant"); empty guesses from the text
};

// One glyph: corners in layout units (y up) and atlas texture coordinates of those corners
// (v = 0 is the page's top row). `character` is the index (in codepoints) of the first
// character of the glyph's cluster in the laid-out text.
struct GlyphQuad {
    Vector2 min, max;
    Vector2 uvMin, uvMax;
    int page = 0;
    int character = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    int lineCount = 0;
    Vector2 boundsMin, boundsMax;  // the rows' boxes, layout units
    float preferredWidth = 0;      // widest row, layout units
    bool missingGlyphs = false;    // some character no font of the chain has
    bool splitsWord = false;       // a word wider than the box was broken between clusters
    uint32_t atlasGeneration = 0;  // lay out again when the atlas's generation differs
};

// How text would lie in a box, measured without drawing anything.
struct TextFit {
    int lineCount = 0;
    float width = 0, height = 0;  // of the rows' ink, layout units
    bool splitsWord = false;
    bool fits = false;            // inside the box and no word split
};

class TextEngine {
public:
    explicit TextEngine(const std::filesystem::path& fontFolder);
    ~TextEngine();

    // Lays the text out in the box whose lower-left corner is boxMin.
    TextLayout layout(std::string_view text, const TextSettings& settings, Vector2 boxMin, Vector2 boxSize);
    // Width of the widest row without wrapping, layout units.
    float measureWidth(std::string_view text, const TextSettings& settings);
    // How the text would lie in a box of `boxSize` layout units.
    TextFit measureFit(std::string_view text, const TextSettings& settings, Vector2 boxSize);
    // The largest whole font size from settings.fontSize down to `minFontSize` at which the
    // text fits the box without splitting a word; `minFontSize` when none does.
    float fittingFontSize(std::string_view text, const TextSettings& settings, Vector2 boxSize, float minFontSize);
    // True when the font chain has a glyph for every character that needs one. Reports the
    // first character it lacks.
    bool canDraw(std::string_view text, char32_t* firstMissing = nullptr) const;

    const GlyphAtlas& atlas() const { return atlas_; }
    FontChain& fonts() { return *fonts_; }

private:
    TextLayout layoutOnce(std::string_view text, const TextSettings& settings, Vector2 boxMin, Vector2 boxSize);

    std::unique_ptr<FontChain> fonts_;
    GlyphAtlas atlas_;
};

// The engine's text service, made from <content root>/fonts on first use.
TextEngine& textEngine(Engine& engine);

}  // namespace engine
