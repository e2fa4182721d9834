#pragma once
// Shapes one paragraph (text without line breaks) for layout. Logical text is split into runs
// by bidi level (FriBidi), script and font, and each run is shaped by HarfBuzz with the whole
// paragraph as context. Text already in display order with Arabic presentation forms (the
// right-to-left shaper's output) is mapped glyph by glyph, left to right, with no reordering
// or reshaping.

#include "engine/text/font_chain.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShapedGlyph {
    int font = 0;
    uint32_t glyph = 0;
    int cluster = 0;    // index of the first character of its cluster in the paragraph
    float advance = 0;  // pixels
    float offsetX = 0, offsetY = 0;
};

struct ShapedRun {
    int start = 0, end = 0;  // character range in the paragraph
    int level = 0;           // bidi embedding level; odd is right to left
    std::vector<ShapedGlyph> glyphs;  // in visual order within the run
};

struct ShapedParagraph {
    std::u32string text;
    std::vector<ShapedRun> runs;       // logical order
    std::vector<float> clusterAdvance; // per character: the advance of the cluster it starts (0 inside a cluster)
    std::vector<bool> clusterStart;    // per character: a cluster begins here (a line may break before it)
    bool missingGlyphs = false;        // some character no face of the chain has
};

// True when the paragraph is the right-to-left shaper's display-order output.
bool isPreshapedDisplayOrder(std::u32string_view paragraph);

// `language` is a BCP 47 hint; empty guesses Japanese from kana and Korean from Hangul.
ShapedParagraph shapeParagraph(FontChain& fonts, std::u32string_view paragraph, int pixelSize,
                               std::string_view language);

// True for characters that draw nothing and need no glyph (controls, joiners, bidi marks).
bool isInvisibleFormatCharacter(char32_t codepoint);

}  // namespace engine
