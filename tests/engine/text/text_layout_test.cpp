/*
 * Checks how text is placed, wrapped, ordered and drawn, mostly through TextEngine::layout and
 * partly one level lower, with shapeParagraph followed by breakLines. A layout returns quads that
 * carry the index of their character in the text, and the helpers below turn these into a
 * left-to-right order or a height that can be compared. The y axis points up, so a box's minimum
 * is its lower left corner and the first line normally has the largest y. Most tests share one
 * engine and its glyph atlas; the atlas test builds its own.
 */
#include "engine/text/line_breaker.h"
#include "engine/text/rtl_shaper.h"
#include "engine/text/utf8.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;
using engine::Vector2;

// The defaults are the plain case: upper left, normal spacing, wrapping on. A negative lineSpacing
// stacks the rows upward.
TextSettings settingsOf(float size, TextAnchor alignment = TextAnchor::UpperLeft, float lineSpacing = 1, bool wrap = true) {
    TextSettings s;
    s.fontSize = size;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.wrap = wrap;
    return s;
}

// Characters of the quads in order from left to right.
std::vector<int> charactersLeftToRight(const TextLayout& laid) {
    // Sorts a copy, as the layout is const. Spaces and line breaks have no quads, so their indexes
    // are missing from the result.
    auto quads = laid.quads;
    std::sort(quads.begin(), quads.end(), [](const auto& a, const auto& b) { return a.min.x < b.min.x; });
    std::vector<int> out;
    for (const auto& q : quads) out.push_back(q.character);
    return out;
}

// The vertical centre of the quads of one character.
float centreY(const TextLayout& laid, int character) {
    for (const auto& q : laid.quads)
        if (q.character == character) return (q.min.y + q.max.y) * 0.5f;
    // Records the failure without ending the test; the 0 returned only lets the caller's
    // comparison go on.
    ADD_FAILURE() << "no quad for character " << character;
    return 0;
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox) {
    auto& text = texttest::sharedTextEngine();
    // The box spans 100 to 500 in x and 50 to 250 in y, which gives the edges and centres expected
    // below.
    const Vector2 boxMin{100, 50}, boxSize{400, 200};
    struct Case {
        TextAnchor anchor;
        float expectLeft, expectRight;  // -1: not checked
        int vertical;                   // 0 top, 1 middle, 2 bottom
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 100, -1, 0},   {TextAnchor::UpperRight, -1, 500, 0},
        {TextAnchor::MiddleCenter, -1, -1, 1}, {TextAnchor::LowerLeft, 100, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayout laid = text.layout("Hello", settingsOf(32, c.anchor), boxMin, boxSize);
        // Asserted rather than expected, since the bounds of a layout with missing letters would
        // tell nothing.
        ASSERT_EQ(laid.quads.size(), 5u);
        EXPECT_EQ(laid.lineCount, 1);
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(laid.boundsMin.x, c.expectLeft, 1.0f);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(laid.boundsMax.x, c.expectRight, 1.0f);
        }
        // Top edge, middle or bottom edge of the block against the box's.
        const float blockEdge[3] = {laid.boundsMax.y, (laid.boundsMin.y + laid.boundsMax.y) * 0.5f, laid.boundsMin.y};
        // In the order of Case::vertical: top 50 + 200, middle, bottom.
        const float boxEdge[3] = {250, 150, 50};
        EXPECT_NEAR(blockEdge[c.vertical], boxEdge[c.vertical], 1.0f);
        // The centred case has -1 for both sides, so its horizontal position is checked here,
        // against 100 + 400 / 2 = 300.
        if (c.anchor == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((laid.boundsMin.x + laid.boundsMax.x) * 0.5f, 300, 1.0f);
        }
        for (const auto& q : laid.quads) {
            EXPECT_GE(q.min.x, boxMin.x - 2);
            EXPECT_LE(q.max.x, boxMin.x + boxSize.x + 2);
        }
    }
}

TEST(TextLayout, WrapsAtSpacesOnlyWhenAskedAndKeepsExplicitBreaks) {
    auto& text = texttest::sharedTextEngine();
    // Measured instead of written as numbers, so the boxes fit whatever widths the font has. A box
    // of oneWord + 2 holds a single "three", which is why the fifteen letters without a space
    // further down need three lines.
    const float oneWord = text.measureWidth("three", settingsOf(20));
    const float twoWords = text.measureWidth("three three", settingsOf(20));
    // Room for two words but not three.
    const Vector2 box{twoWords + 2, 500};
    EXPECT_EQ(text.layout("three three three", settingsOf(20), {0, 0}, box).lineCount, 2);
    // With wrapping off the same text runs past the box on a single line, while the "\n" in the
    // next check still starts a new one.
    EXPECT_EQ(text.layout("three three three", settingsOf(20, TextAnchor::UpperLeft, 1, false), {0, 0}, box).lineCount, 1);
    EXPECT_EQ(text.layout("three\nthree", settingsOf(20, TextAnchor::UpperLeft, 1, false), {0, 0}, box).lineCount, 2);
    // A word wider than the box is broken rather than overflowing.
    EXPECT_EQ(text.layout("threethreethree", settingsOf(20), {0, 0}, {oneWord + 2, 500}).lineCount, 3);
    // Empty text has no line at all, not one empty line.
    EXPECT_EQ(text.layout("", settingsOf(20), {0, 0}, box).lineCount, 0);
}

TEST(TextLayout, NegativeLineSpacingStacksRowsUpward) {
    auto& text = texttest::sharedTextEngine();
    // "A\nB": A is character 0, B character 2.
    TextLayout down = text.layout("A\nB", settingsOf(20), {0, 0}, {200, 200});
    TextLayout up = text.layout("A\nB", settingsOf(20, TextAnchor::UpperLeft, -1), {0, 0}, {200, 200});
    // A greater y is higher on the screen: normally A stands above B, with spacing -1 below it.
    EXPECT_GT(centreY(down, 0), centreY(down, 2));
    EXPECT_LT(centreY(up, 0), centreY(up, 2));
    // Both blocks start at the top of the box and have the same height.
    EXPECT_NEAR(down.boundsMax.y, 200, 1.0f);
    EXPECT_NEAR(up.boundsMax.y, 200, 1.0f);
    EXPECT_NEAR(down.boundsMax.y - down.boundsMin.y, up.boundsMax.y - up.boundsMin.y, 0.5f);

    // The right-to-left shaper's output with spacing -1 reads top-down in logical line order.
    std::string shaped = engine::shapeRightToLeft("سلام\nمرحبا");
    // The shaper puts the last line first and spacing -1 stacks upward, so the two reversals
    // cancel out. The five glyphs of the second line take characters 0 to 4 and the break is 5,
    // hence 6 for the start of the first line.
    TextLayout arabic = text.layout(shaped, settingsOf(20, TextAnchor::UpperRight, -1), {0, 0}, {300, 200});
    // Display text: "<line 2>\n<line 1>"; line 1 starts at character 6.
    EXPECT_GT(centreY(arabic, 6), centreY(arabic, 0));
}

TEST(TextLayout, BidiOrdersMixedTextForDisplay) {
    auto& text = texttest::sharedTextEngine();
    // "ab שלום cd": the Hebrew word (characters 3-6) runs right to left inside the line.
    TextLayout laid = text.layout("ab שלום cd", settingsOf(20, TextAnchor::UpperLeft, 1, false), {0, 0}, {400, 100});
    // Characters 2 and 7 are the spaces, which have no quads.
    EXPECT_EQ(charactersLeftToRight(laid), (std::vector<int>{0, 1, 6, 5, 4, 3, 8, 9}));
    // Pre-shaped display-order Arabic is drawn as it stands, one glyph per character.
    std::string shaped = engine::shapeRightToLeft("مرحبا 12");
    TextLayout preshaped = text.layout(shaped, settingsOf(20, TextAnchor::UpperLeft, 1, false), {0, 0}, {400, 100});
    // The shaper has already moved the number to the left end: digits 0 and 1, the space 2, then
    // the five letters. Indexes that simply rise show that the layout did not reorder them a
    // second time.
    EXPECT_EQ(charactersLeftToRight(preshaped), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
}

TEST(TextLayout, ThaiWithoutSpacesBreaksBetweenClusters) {
    auto& fonts = texttest::sharedTextEngine().fonts();
    auto paragraph = engine::shapeParagraph(fonts, engine::utf8ToUtf32("ภาษาไทยไม่มีช่องว่างระหว่างคำที่นี่"), 20, "");
    auto lines = engine::breakLines(paragraph, 80, true);
    // Guards the loop, which compares neighbouring lines, and the call to back() after it.
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(paragraph.clusterStart[lines[i].start]);  // no line starts with a vowel sign or tone mark
        if (i > 0) {
            // Each line starts where the one before ended, and the check after the loop finds the
            // last end at the end of the text, so no character is dropped or repeated between
            // lines.
            EXPECT_EQ(lines[i].start, lines[i - 1].end);
        }
        float width = 0;
        for (int k = lines[i].start; k < lines[i].end; ++k) width += paragraph.clusterAdvance[k];
        // Half a unit above the width of 80 allows for rounding in the sum.
        EXPECT_LE(width, 80.5f);
    }
    EXPECT_EQ(lines.back().end, static_cast<int>(paragraph.text.size()));
}

TEST(TextLayout, DictionaryScriptsBreakBetweenWordsOnly) {
    auto& fonts = texttest::sharedTextEngine().fonts();
    struct Case {
        const char* language;
        const char* text;
        const char* word;  // a word that no line may cut
    };
    const Case cases[] = {
        {"th", "ข้อกำหนดการให้บริการและนโยบายความเป็นส่วนตัว", "บริการ"},
        {"lo", "ເງື່ອນໄຂການໃຫ້ບໍລິການແລະນະໂຍບາຍຄວາມເປັນສ່ວນຕົວ", "ບໍລິການ"},
        {"km", "លក្ខខណ្ឌនៃសេវាកម្មនិងគោលការណ៍ឯកជនភាព", "សេវាកម្ម"},
        {"my", "ဝန်ဆောင်မှုစည်းမျဉ်းများနှင့်ကိုယ်ရေးအချက်အလက်မူဝါဒ", "ဝန်ဆောင်မှု"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        auto text = engine::utf8ToUtf32(c.text);
        auto word = engine::utf8ToUtf32(c.word);
        // If the word is not in the text, find returns npos, which becomes -1 here and trips the
        // assertion below.
        const int wordStart = static_cast<int>(text.find(word));
        ASSERT_GE(wordStart, 0);
        // One past the word's last character, like the end of a line.
        const int wordEnd = wordStart + static_cast<int>(word.size());
        auto paragraph = engine::shapeParagraph(fonts, text, 20, c.language);
        // The widths tried start just above the word's own width, so the word always fits on a
        // line by itself and never has to be cut. They stay below the total, so the text never
        // fits on one line. A line may end exactly at wordStart or wordEnd; only an end strictly
        // between them cuts the word.
        float total = 0, wordWidth = 0;
        for (size_t i = 0; i < paragraph.clusterAdvance.size(); ++i) {
            total += paragraph.clusterAdvance[i];
            if (int(i) >= wordStart && int(i) < wordEnd) wordWidth += paragraph.clusterAdvance[i];
        }
        // Every width that leaves room for the word, up to one line.
        for (float width = wordWidth + 1; width < total; width += 7)
            for (const auto& line : engine::breakLines(paragraph, width, true))
                EXPECT_FALSE(line.end > wordStart && line.end < wordEnd) << "width " << width;
    }
}

TEST(TextLayout, JapaneseBreaksBetweenCharactersButNotBeforeClosingPunctuation) {
    auto& fonts = texttest::sharedTextEngine().fonts();
    auto paragraph = engine::shapeParagraph(fonts, engine::utf8ToUtf32("日本語のテキスト。改行します"), 20, "");
    // Room for exactly seven of these full-width characters.
    auto lines = engine::breakLines(paragraph, 20 * 7 + 1, true);
    // The text has fourteen characters and no spaces, so a second line can only come from a break
    // between characters.
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) EXPECT_NE(paragraph.text[line.start], U'。');
}

TEST(TextLayout, GlyphsAreRasterizedOnceIntoTheAtlas) {
    // An engine of its own, because the shared one may already hold these glyphs and pages from
    // other tests.
    engine::TextEngine text(std::filesystem::path(SHREDDER_CONTENT_DIR) / "fonts");
    TextLayout first = text.layout("Hi नमस्ते", settingsOf(24), {0, 0}, {400, 100});
    ASSERT_EQ(text.atlas().pages().size(), 1u);
    const auto& page = text.atlas().pages()[0];
    // A copy, taken before the second layout: page is a reference, so reading its version later
    // could show the changed value.
    const uint32_t version = page.version;
    // Only the box moves, by 10 in x. The quads should shift by the same amount and keep their
    // texture coordinates, with nothing new drawn into the page.
    TextLayout second = text.layout("Hi नमस्ते", settingsOf(24), {10, 0}, {400, 100});
    EXPECT_EQ(text.atlas().pages()[0].version, version);
    ASSERT_EQ(first.quads.size(), second.quads.size());
    // Both the Latin and the Devanagari letters were found in the font chain.
    EXPECT_FALSE(first.missingGlyphs);
    for (size_t i = 0; i < first.quads.size(); ++i) {
        const auto& q = second.quads[i];
        EXPECT_NEAR(q.min.x - first.quads[i].min.x, 10, 0.01f);
        EXPECT_EQ(q.uvMin, first.quads[i].uvMin);
        // The quad's texels hold coverage.
        int x0 = int(q.uvMin.x * page.width), x1 = int(q.uvMax.x * page.width);
        // The y coordinates are swapped on purpose: the quad's lower edge, uvMin, has the larger
        // row in the page, so uvMax gives the first row and uvMin the end of the loop.
        int y0 = int(q.uvMax.y * page.height), y1 = int(q.uvMin.y * page.height);
        int covered = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) covered += page.pixels[size_t(y) * page.width + x] > 128;
        // Holds for each quad only because the space has none; a quad without ink would fail here.
        EXPECT_GT(covered, 0);
        // Quad size matches its texel size at one pixel per unit.
        EXPECT_NEAR(q.max.x - q.min.x, x1 - x0, 0.01f);
        EXPECT_NEAR(q.max.y - q.min.y, y1 - y0, 0.01f);
    }
}

TEST(TextLayout, RasterScaleKeepsLayoutSizeInUnits) {
    auto& text = texttest::sharedTextEngine();
    TextSettings one = settingsOf(20), three = settingsOf(20);
    three.pixelsPerUnit = 3;
    float w1 = text.measureWidth("Scale me", one), w3 = text.measureWidth("Scale me", three);
    // Widths are in units, not pixels: if the scale leaked into them, w3 would be about three
    // times w1, far outside the 5 percent allowed.
    EXPECT_NEAR(w1, w3, w1 * 0.05f);
}

}  // namespace
