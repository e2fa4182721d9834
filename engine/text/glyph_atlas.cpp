/*
 * Finds a glyph's place in the atlas, drawing and packing it on the first request and answering
 * later ones from a map. Packing fills rows of similar height from left to right and opens new
 * rows, then new pages, as needed. When no room is left, everything is dropped and the generation
 * rises, which makes positions handed out earlier invalid.
 */
#include "engine/text/glyph_atlas.h"

#include "engine/core/log.h"

namespace engine {

namespace {
// Added to the right and bottom of each glyph, so neighbours in a page do not touch.
constexpr int kPadding = 1;
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    pages_.clear();
    shelves_.clear();
    pageFill_.clear();
    ++generation_;
}

bool GlyphAtlas::place(int width, int height, int& page, int& x, int& y) {
    const int w = width + kPadding, h = height + kPadding;
    // The lowest shelf that is tall enough without wasting more than half its height.
    for (Shelf& shelf : shelves_) {
        // A glyph 20 pixels high needs 21 with padding and accepts shelves 21 to 42 high.
        if (shelf.height >= h && shelf.height <= h * 2 && shelf.x + w <= kPageSize) {
            page = shelf.page;
            x = shelf.x;
            y = shelf.y;
            shelf.x += w;
            return true;
        }
    }
    for (int p = 0; p <= static_cast<int>(pages_.size()); ++p) {
        if (p == static_cast<int>(pages_.size())) {
            if (p == kMaxPages) return false;
            AtlasPage fresh;
            fresh.width = fresh.height = kPageSize;
            fresh.pixels.assign(static_cast<size_t>(kPageSize) * kPageSize, 0);
            pages_.push_back(std::move(fresh));
            pageFill_.push_back(0);
        }
        if (pageFill_[p] + h <= kPageSize && w <= kPageSize) {
            // The new shelf's x starts at w because this glyph takes its first slot.
            shelves_.push_back({p, pageFill_[p], h, w});
            page = p;
            x = 0;
            y = pageFill_[p];
            pageFill_[p] += h;
            return true;
        }
    }
    return false;
}

const AtlasGlyph& GlyphAtlas::glyph(FontChain& fonts, int font, uint32_t glyphId, int pixelSize) {
    auto key = std::make_tuple(font, glyphId, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    AtlasGlyph entry;
    GlyphBitmap bitmap;
    // A failed or empty bitmap is cached with page -1, so it is not rasterized again on later
    // requests.
    if (fonts.rasterize(font, glyphId, pixelSize, bitmap) && bitmap.width > 0 && bitmap.height > 0) {
        int page = 0, x = 0, y = 0;
        if (!place(bitmap.width, bitmap.height, page, x, y)) {
            log::warning("Glyph atlas full: starting over");
            clear();
            // Failing in an empty atlas means the glyph is larger than a page, so it is cached as
            // nothing to draw.
            if (!place(bitmap.width, bitmap.height, page, x, y)) return glyphs_[key] = entry;
        }
        AtlasPage& target = pages_[page];
        for (int row = 0; row < bitmap.height; ++row)
            std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                        target.pixels.begin() + static_cast<ptrdiff_t>(y + row) * target.width + x);
        ++target.version;
        entry = {page, x, y, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
    }
    return glyphs_[key] = entry;
}

}  // namespace engine
