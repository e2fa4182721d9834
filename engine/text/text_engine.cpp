/*
 * Turns a string into positioned glyph quads, and measures strings without touching the atlas.
 * Both paths decode UTF-8, split at newlines, shape each paragraph at a whole pixel size and break
 * it into lines; layout then puts each line's runs in display order, aligns the rows and fetches
 * glyph pictures from the atlas. Calculation is in pixels with y up, and results are divided by
 * pixelsPerUnit at the end. Layouts share one atlas that can start over at any glyph request, so a
 * layout stays valid only while the atlas generation it recorded is current.
 */
#include "engine/text/text_engine.h"

#include "engine/core/engine.h"
#include "engine/text/line_breaker.h"
#include "engine/text/paragraph_shaper.h"
#include "engine/text/utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct PlacedRun {
    int level = 0;
    std::vector<const ShapedGlyph*> glyphs;
};

// The glyph pointers refer into a ShapedParagraph's runs, so a row must not outlive its paragraph.
struct Row {
    std::vector<const ShapedGlyph*> glyphs;  // display order
    float width = 0;                          // pixels
    int offset = 0;                           // paragraph's first character in the whole text
};

struct Paragraph {
    std::u32string text;
    int offset = 0;
};

// Offsets count codepoints of the undivided text, including the removed "\r" and "\n": "a\r\nb"
// gives "a" at 0 and "b" at 3. Empty lines are kept, and a trailing newline adds an empty last
// paragraph, so each still takes up a row.
std::vector<Paragraph> splitParagraphs(std::u32string_view text) {
    std::vector<Paragraph> out;
    size_t begin = 0;
    while (true) {
        size_t end = text.find(U'\n', begin);
        std::u32string_view line = text.substr(begin, end == std::u32string_view::npos ? std::u32string_view::npos : end - begin);
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        out.push_back({std::u32string(line), static_cast<int>(begin)});
        if (end == std::u32string_view::npos) break;
        begin = end + 1;
    }
    return out;
}

// Rule L2 of the bidi algorithm over runs: from the highest level down to the lowest odd
// level, reverse every stretch of runs at that level or above. Glyphs inside a run are
// already in display order.
Row orderRow(const ShapedParagraph& paragraph, const LineRange& line) {
    std::vector<PlacedRun> runs;
    for (const ShapedRun& run : paragraph.runs) {
        if (run.end <= line.start || run.start >= line.visibleEnd) continue;
        PlacedRun placed{run.level, {}};
        // A run cut by a wrap appears in several rows, so each row picks its own glyphs by
        // cluster. Spaces past visibleEnd drop out here and don't affect alignment.
        for (const ShapedGlyph& g : run.glyphs)
            if (g.cluster >= line.start && g.cluster < line.visibleEnd) placed.glyphs.push_back(&g);
        runs.push_back(std::move(placed));
    }
    // With no odd level, lowestOdd stays above any real level and the loop below leaves the runs
    // in logical order.
    int highest = 0, lowestOdd = 1000;
    for (const auto& r : runs) {
        highest = std::max(highest, r.level);
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    }
    // Runs A, B, C, D at levels 0, 1, 2, 1: level 2 reverses C alone, then level 1 reverses B C D,
    // giving A D C B. Going from high to low matters, because inner stretches must be turned
    // before the outer ones that contain them.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= level) ++j;
            std::reverse(runs.begin() + static_cast<ptrdiff_t>(i), runs.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
    Row row;
    for (const auto& r : runs)
        for (const ShapedGlyph* g : r.glyphs) {
            row.glyphs.push_back(g);
            row.width += g->advance;
        }
    return row;
}

// Both helpers rely on TextAnchor listing three columns per row in order: MiddleRight is 5, so
// column 5 % 3 = 2 and row 5 / 3 = 1. Reordering the enum would break alignment.
int horizontalColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
int verticalRow(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

TextEngine::TextEngine(const std::filesystem::path& fontFolder) : fonts_(std::make_unique<FontChain>(fontFolder)) {}

TextEngine::~TextEngine() = default;

TextLayout TextEngine::layout(std::string_view text, const TextSettings& settings, Vector2 boxMin, Vector2 boxSize) {
    uint32_t generation = atlas_.generation();
    TextLayout result = layoutOnce(text, settings, boxMin, boxSize);
    // The atlas started over while glyphs were added: earlier quads point at lost pixels.
    if (atlas_.generation() != generation) result = layoutOnce(text, settings, boxMin, boxSize);
    return result;
}

TextLayout TextEngine::layoutOnce(std::string_view text, const TextSettings& settings, Vector2 boxMin, Vector2 boxSize) {
    TextLayout result;
    // Taken before any glyph is requested, so a restart during this pass leaves the result marked
    // as stale.
    result.atlasGeneration = atlas_.generation();
    if (text.empty() || fonts_->size() == 0) return result;

    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    // Shaping and the atlas work in whole pixels, so a font size of 14.3 at 1.5 pixels per unit
    // (21.45) is set at 21. The minimum of 1 covers tiny, zero and negative sizes.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu)));
    // Row spacing comes from font 0 alone, so fallback fonts don't change the line height.
    const FontMetrics metrics = fonts_->metrics(0, pixelSize);
    const float boxLeft = boxMin.x * ppu, boxBottom = boxMin.y * ppu;
    const float boxWidth = boxSize.x * ppu, boxHeight = boxSize.y * ppu;

    // Shaped paragraphs must outlive the rows, which point into them.
    auto split = splitParagraphs(utf8ToUtf32(text));
    std::vector<ShapedParagraph> paragraphs;
    for (const auto& paragraph : split)
        paragraphs.push_back(shapeParagraph(*fonts_, paragraph.text, pixelSize, settings.language));
    std::vector<Row> rows;
    for (size_t p = 0; p < paragraphs.size(); ++p) {
        result.missingGlyphs = result.missingGlyphs || paragraphs[p].missingGlyphs;
        for (const LineRange& line : breakLines(paragraphs[p], boxWidth, settings.wrap)) {
            result.splitsWord = result.splitsWord || line.splitsWord;

            rows.push_back(orderRow(paragraphs[p], line));
            rows.back().offset = split[p].offset;
        }
    }
    result.lineCount = static_cast<int>(rows.size());

    // Row i's top edge lies i line advances below the first row's (above it when negative).
    const float advance = metrics.lineHeight * settings.lineSpacing;
    // The first row's top is y = 0 here. With three rows of height 20, spacing 1 gives lastTop -40
    // and a block from 0 down to -60; spacing -1 gives lastTop 40 and a block from 40 down to -20.
    // Taking max and min covers both stacking directions.
    const float lastTop = -(result.lineCount - 1) * advance;
    const float blockTop = std::max(0.0f, lastTop);
    const float blockBottom = std::min(0.0f, lastTop) - metrics.lineHeight;
    float shiftY = 0;
    switch (verticalRow(settings.alignment)) {
        case 0: shiftY = boxBottom + boxHeight - blockTop; break;
        case 1: shiftY = boxBottom + boxHeight * 0.5f - (blockTop + blockBottom) * 0.5f; break;
        default: shiftY = boxBottom - blockBottom; break;
    }
    // Rounding here and at the baseline and pen start puts rows on whole pixels.
    shiftY = std::round(shiftY);
    // Half the leading goes above the ascender. The formula takes descender as a positive depth:
    // 20 - 14 - 4 leaves 2, so the gap is 1.
    const float gap = (metrics.lineHeight - metrics.ascender - metrics.descender) * 0.5f;

    float widest = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        widest = std::max(widest, row.width);
        const float top = shiftY - static_cast<float>(i) * advance;
        const float baseline = std::round(top - gap - metrics.ascender);
        float penX = boxLeft;
        switch (horizontalColumn(settings.alignment)) {
            // A row wider than the box gets a negative shift, so it overflows both sides when
            // centred and the left side when right-aligned.
            case 1: penX += (boxWidth - row.width) * 0.5f; break;
            case 2: penX += boxWidth - row.width; break;
            default: break;
        }
        penX = std::round(penX);
        for (const ShapedGlyph* g : row.glyphs) {
            const AtlasGlyph& placed = atlas_.glyph(*fonts_, g->font, g->glyph, pixelSize);
            // A glyph with a negative page gets no quad, but the pen still advances past it.
            if (placed.page >= 0) {
                const AtlasPage& page = atlas_.pages()[placed.page];
                const float x0 = penX + g->offsetX + placed.left;
                const float y1 = baseline + g->offsetY + placed.top;
                GlyphQuad quad;
                quad.min = Vector2(x0, y1 - placed.height) / ppu;
                quad.max = Vector2(x0 + placed.width, y1) / ppu;
                // uvMin belongs to the quad's lower-left corner. Texture rows count downward while
                // y goes up, so it takes the glyph's bottom row, the larger v.
                quad.uvMin = {static_cast<float>(placed.x) / page.width,
                              static_cast<float>(placed.y + placed.height) / page.height};
                quad.uvMax = {static_cast<float>(placed.x + placed.width) / page.width,
                              static_cast<float>(placed.y) / page.height};
                quad.page = placed.page;
                // The cluster counts within its paragraph; adding the row's offset gives the index
                // in the whole text. Glyphs of one cluster share it.
                quad.character = row.offset + g->cluster;
                result.quads.push_back(quad);
            }
            penX += g->advance;
        }
    }
    result.preferredWidth = widest / ppu;
    float left = boxLeft;
    switch (horizontalColumn(settings.alignment)) {
        case 1: left += (boxWidth - widest) * 0.5f; break;
        case 2: left += boxWidth - widest; break;
        default: break;
    }
    result.boundsMin = Vector2(left, shiftY + blockBottom) / ppu;
    result.boundsMax = Vector2(left + widest, shiftY + blockTop) / ppu;
    return result;
}

// Adds up all cluster advances, trailing spaces included, as layout does for an unwrapped
// paragraph. The box and the wrap setting play no part.
float TextEngine::measureWidth(std::string_view text, const TextSettings& settings) {
    if (text.empty() || fonts_->size() == 0) return 0;
    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu)));
    float widest = 0;
    for (const auto& paragraph : splitParagraphs(utf8ToUtf32(text))) {
        ShapedParagraph shaped = shapeParagraph(*fonts_, paragraph.text, pixelSize, settings.language);
        float width = 0;
        for (float a : shaped.clusterAdvance) width += a;
        widest = std::max(widest, width);
    }
    return widest / ppu;
}

// Follows the same shaping and breaking steps as layoutOnce, so line counts and word splits agree
// for equal settings and box width. Keep the two in step when changing either.
TextFit TextEngine::measureFit(std::string_view text, const TextSettings& settings, Vector2 boxSize) {
    TextFit fit;
    if (text.empty() || fonts_->size() == 0) {
        fit.fits = true;
        return fit;
    }
    const float ppu = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(settings.fontSize * ppu)));
    const FontMetrics metrics = fonts_->metrics(0, pixelSize);
    const float boxWidth = boxSize.x * ppu, boxHeight = boxSize.y * ppu;
    float widest = 0;
    for (const auto& paragraph : splitParagraphs(utf8ToUtf32(text))) {
        ShapedParagraph shaped = shapeParagraph(*fonts_, paragraph.text, pixelSize, settings.language);
        for (const LineRange& line : breakLines(shaped, boxWidth, settings.wrap)) {
            fit.splitsWord = fit.splitsWord || line.splitsWord;

            float width = 0;
            for (int k = line.start; k < line.visibleEnd; ++k) width += shaped.clusterAdvance[size_t(k)];
            widest = std::max(widest, width);
            ++fit.lineCount;
        }
    }
    // The rows' ink (ascender to descender, not the leading below the last row), plus the
    // half-leading that top or bottom alignment leaves at its edge.
    const float gap = (metrics.lineHeight - metrics.ascender - metrics.descender) * 0.5f;
    // The absolute value makes upward stacking as tall as downward. Two rows with line height 20,
    // ascender 14 and descender 4 need 20 + 14 + 4 + 1 = 39 pixels. Each paragraph yields at least
    // one line, so lineCount - 1 is not negative.
    const float height = std::abs(metrics.lineHeight * settings.lineSpacing) * float(fit.lineCount - 1) +
                         metrics.ascender + metrics.descender + std::max(0.0f, gap);
    constexpr float kSlackPixels = 0.5f;
    fit.width = widest / ppu;
    fit.height = height / ppu;
    fit.fits = !fit.splitsWord && widest <= boxWidth + kSlackPixels && height <= boxHeight + kSlackPixels;
    return fit;
}

float TextEngine::fittingFontSize(std::string_view text, const TextSettings& settings, Vector2 boxSize,
                                  float minFontSize) {
    TextSettings trial = settings;
    // Changes only the size in the copied settings. Each call shapes the whole text again, which
    // is why the search below halves its range.
    auto fitsAt = [&](float size) {
        trial.fontSize = size;
        return measureFit(text, trial, boxSize).fits;
    };
    float largest = std::floor(settings.fontSize);
    // A size that already fits is returned unchanged, fraction included. So is one whose whole
    // part is not above the minimum, without being measured: 10.5 with a minimum of 10 stays 10.5.
    if (largest <= minFontSize || fitsAt(settings.fontSize)) return settings.fontSize;
    // Fit is monotonic in the size for all practical text: search the whole sizes.
    int low = int(std::ceil(minFontSize)), high = int(largest) - (largest == settings.fontSize ? 1 : 0);
    if (high < low || !fitsAt(float(low))) return minFontSize;
    // Here low is known to fit and sizes above high are ruled out. Rounding the middle up
    // guarantees progress: with low 20 and high 21 it tries 21, where rounding down would try 20
    // forever.
    while (low < high) {
        int middle = (low + high + 1) / 2;
        if (fitsAt(float(middle))) low = middle;
        else high = middle - 1;
    }
    return float(low);
}

// Checks characters against the font chain without shaping. firstMissing is written only when the
// result is false, so it keeps its old value on success.
bool TextEngine::canDraw(std::string_view text, char32_t* firstMissing) const {
    for (char32_t c : utf8ToUtf32(text)) {
        if (isInvisibleFormatCharacter(c) || fonts_->covers(c)) continue;
        if (firstMissing) *firstMissing = c;
        return false;
    }
    return true;
}

// The created engine is registered with the Engine before it is returned, so later calls find the
// same one and share its fonts and atlas.
TextEngine& textEngine(Engine& engine) {
    if (auto* existing = engine.service<TextEngine>()) return *existing;
    auto created = std::make_shared<TextEngine>(engine.contentRoot() / "fonts");
    engine.setService<TextEngine>(created);
    return *created;
}

}  // namespace engine
