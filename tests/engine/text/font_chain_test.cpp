/*
 * Checks which font face draws each script, which characters can be drawn at all, and how shaping
 * groups characters into clusters. The tests take their fonts from the shared text engine and pass
 * them to shapeParagraph, whose runs hold glyphs with a font index and a cluster, the position of
 * the source character. mainFontFile reduces those glyphs to one face name for the script table
 * and the language hints.
 */
#include "engine/text/paragraph_shaper.h"
#include "engine/text/rtl_shaper.h"
#include "engine/text/utf8.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using engine::utf8ToUtf32;

// The face that draws most of the text's glyphs.
std::string mainFontFile(const std::string& text, const std::string& language = {}) {
    auto& fonts = texttest::sharedTextEngine().fonts();
    auto shaped = engine::shapeParagraph(fonts, utf8ToUtf32(text), 20, language);
    // Counts glyphs per font index. A majority decides, so a space or comma drawn by another face
    // does not change the answer.
    std::map<int, int> counts;
    for (const auto& run : shaped.runs)
        for (const auto& g : run.glyphs) ++counts[g.font];
    int best = -1, bestCount = 0;
    // The map runs in rising index order and the comparison is strict, so a tie goes to the lower
    // index: three glyphs each from fonts 0 and 4 give font 0.
    for (auto [font, count] : counts)
        if (count > bestCount) best = font, bestCount = count;
    // Text that yields no glyphs gives an empty name, and the face lookup is not reached with -1.
    if (best < 0) return "";
    const auto& face = fonts.face(best);
    // The face index is needed because one .ttc file holds several faces: the Japanese, Korean and
    // Chinese cases below differ only in the number after "#".
    return face.file + "#" + std::to_string(face.faceIndex);
}

TEST(FontChain, EveryScriptOfTheLanguagesHasItsFace) {
    struct Case {
        const char* script;
        const char* text;
        const char* face;
    };
    const Case cases[] = {
        {"Latin", "Grüße, ça va? Tiếng Việt", "NotoSans-Regular.ttf#0"},
        {"Cyrillic", "Привет, Қазақша", "NotoSans-Regular.ttf#0"},
        {"Greek", "Καλημέρα", "NotoSans-Regular.ttf#0"},
        {"Arabic", "مرحبا بك، پشتو اردو", "NotoSansArabic-Regular.ttf#0"},
        {"Hebrew", "שלום עולם", "NotoSansHebrew-Regular.ttf#0"},
        {"Armenian", "Բարեւ", "NotoSansArmenian-Regular.ttf#0"},
        {"Georgian", "გამარჯობა", "NotoSansGeorgian-Regular.ttf#0"},
        {"Ethiopic", "ሰላም", "NotoSansEthiopic-Regular.ttf#0"},
        {"Devanagari", "नमस्ते", "NotoSansDevanagari-Regular.ttf#0"},
        {"Gujarati", "નમસ્તે", "NotoSansGujarati-Regular.ttf#0"},
        {"Gurmukhi", "ਸਤ ਸ੍ਰੀ ਅਕਾਲ", "NotoSansGurmukhi-Regular.ttf#0"},
        {"Kannada", "ನಮಸ್ಕಾರ", "NotoSansKannada-Regular.ttf#0"},
        {"Malayalam", "നമസ്കാരം", "NotoSansMalayalam-Regular.ttf#0"},
        {"Tamil", "வணக்கம்", "NotoSansTamil-Regular.ttf#0"},
        {"Telugu", "నమస్కారం", "NotoSansTelugu-Regular.ttf#0"},
        {"Sinhala", "ආයුබෝවන්", "NotoSansSinhala-Regular.ttf#0"},
        {"Thai", "สวัสดีครับ", "NotoSansThai-Regular.ttf#0"},
        {"Lao", "ສະບາຍດີ", "NotoSansLao-Regular.ttf#0"},
        {"Khmer", "សួស្តី", "NotoSansKhmer-Regular.ttf#0"},
        {"Myanmar", "မင်္ဂလာပါ", "NotoSansMyanmar-Regular.ttf#0"},
        {"Japanese", "こんにちは世界", "NotoSansCJK-Regular.ttc#0"},
        {"Chinese (Han only)", "你好世界", "NotoSansCJK-Regular.ttc#2"},
        {"Korean", "안녕하세요", "NotoSansCJK-Regular.ttc#1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(mainFontFile(c.text), c.face);
        // The majority count would hide a single character without a glyph, so canDraw checks the
        // whole text and reports the code point, printed in hex.
        char32_t missing = 0;
        EXPECT_TRUE(texttest::sharedTextEngine().canDraw(c.text, &missing)) << std::hex << unsigned(missing);
    }
    // A language hint picks the regional CJK face.
    EXPECT_EQ(mainFontFile("漢字", "zh-TW"), "NotoSansCJK-Regular.ttc#3");
    // The same two characters give face 3 with one hint and face 0 with the other, so the hint
    // alone decides.
    EXPECT_EQ(mainFontFile("漢字", "ja"), "NotoSansCJK-Regular.ttc#0");
}

TEST(FontChain, CanDrawReportsTheFirstMissingCharacter) {
    auto& text = texttest::sharedTextEngine();
    char32_t missing = 0;
    EXPECT_FALSE(text.canDraw("ok \U00010300 \U0001F600", &missing));  // Old Italic, then an emoji
    // The report follows text order, so the emoji after it must not replace this character.
    EXPECT_EQ(missing, U'\U00010300');
    // Line breaks, joiners and bidi marks need no glyph.
    EXPECT_TRUE(text.canDraw("a\nb\u200D\u200C\u200Fc\r\t"));
    // Everything the right-to-left shaper produces is drawable.
    EXPECT_TRUE(text.canDraw(engine::shapeRightToLeft("لا إله؟ لأن الإصدار ١٢٣ «جديد» ـ ﷲ 2024%")));
}

TEST(FontChain, ShapesComplexScriptsIntoClusters) {
    auto& fonts = texttest::sharedTextEngine().fonts();
    // Devanagari "kṣi": ka + virama + ssa + vowel sign i form one cluster, with the vowel sign
    // drawn first (to the left).
    auto shaped = engine::shapeParagraph(fonts, utf8ToUtf32("क्षि"), 24, "");
    ASSERT_EQ(shaped.runs.size(), 1u);
    // Fewer glyphs than the four code points shows that the consonants were joined, not drawn one
    // by one.
    EXPECT_LT(shaped.runs[0].glyphs.size(), 4u);
    // There is one flag per code point. Only the first is set, so the line breaker has no place to
    // split the syllable.
    EXPECT_TRUE(shaped.clusterStart[0]);
    EXPECT_FALSE(shaped.clusterStart[1] || shaped.clusterStart[2] || shaped.clusterStart[3]);

    // Logical Arabic (Persian) runs right to left: the first letter's glyph comes last.
    auto persian = engine::shapeParagraph(fonts, utf8ToUtf32("سلام"), 24, "");
    ASSERT_EQ(persian.runs.size(), 1u);
    // An odd bidi level means right to left.
    EXPECT_EQ(persian.runs[0].level % 2, 1);
    // Glyphs are stored in display order from left to right, so cluster 0, the first letter typed,
    // sits at the end.
    EXPECT_EQ(persian.runs[0].glyphs.back().cluster, 0);

    // Display-order text from the right-to-left shaper is neither reordered nor reshaped.
    auto preshaped = engine::shapeParagraph(fonts, utf8ToUtf32(engine::shapeRightToLeft("سلام")), 24, "");
    std::vector<int> clusters;
    for (const auto& run : preshaped.runs) {
        EXPECT_EQ(run.level, 0);
        for (const auto& g : run.glyphs) clusters.push_back(g.cluster);
    }
    // The shaper turns the four letters into three characters, because lam and alef become one
    // ligature. Rising clusters 0, 1, 2 show that their order was left alone.
    EXPECT_EQ(clusters, (std::vector<int>{0, 1, 2}));
}

}  // namespace
