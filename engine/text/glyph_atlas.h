#pragma once
// A CPU glyph atlas: 8-bit coverage pages that glyph bitmaps are packed into on first use
// (shelf packing), keyed by (font, glyph, pixel size). The renderer uploads a page again when
// its version changes. When every page is full the atlas starts over and its generation
// changes, so cached text layouts know to lay themselves out again.

#include "engine/text/font_chain.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

struct AtlasPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top-down; texture coordinate v = 0 is the top row
    uint32_t version = 0;         // changes whenever pixels change
};

// Where one glyph sits in the atlas, and how its bitmap is placed relative to the pen.
struct AtlasGlyph {
    int page = -1;     // -1: nothing to draw (a space)
    int x = 0, y = 0;  // top-left pixel in the page
    int width = 0, height = 0;
    int left = 0, top = 0;
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 8;

    const AtlasGlyph& glyph(FontChain& fonts, int font, uint32_t glyphId, int pixelSize);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    uint32_t generation() const { return generation_; }
    void clear();

private:
    struct Shelf {
        int page, y, height, x;
    };
    bool place(int width, int height, int& page, int& x, int& y);

    std::map<std::tuple<int, uint32_t, int>, AtlasGlyph> glyphs_;
    std::vector<AtlasPage> pages_;
    std::vector<Shelf> shelves_;
    std::vector<int> pageFill_;  // next free row of each page
    uint32_t generation_ = 1;
};

}  // namespace engine
