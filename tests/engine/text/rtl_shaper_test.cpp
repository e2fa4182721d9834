#include "engine/text/rtl_shaper.h"
#include "engine/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::RtlShapeOptions;
using engine::shapeRightToLeft;

std::string u8(std::u32string_view text) { return engine::utf32ToUtf8(text); }

// Expected values follow the Arabic presentation-form tables (isolated, final, initial,
// medial), read left to right as displayed.
TEST(RtlShaper, KnownStrings) {
    struct Case {
        const char* name;
        std::u32string input;
        RtlShapeOptions options;
        std::u32string expected;
    };
    const RtlShapeOptions standard{true, true};
    const Case cases[] = {
        // meem-reh-hah-beh-alef: initial meem, final reh, initial hah, medial beh, final alef.
        {"joined forms, reversed", U"مرحبا", standard, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // seen + lam-alef ligature (final form) + isolated meem; no U+FEFF filler is left.
        {"lam-alef ligature", U"سلام", standard, U"\uFEE1\uFEFC\uFEB3"},
        {"digits become Arabic-Indic, order kept", U"2019", standard, U"\u0662\u0660\u0661\u0669"},
        {"digits kept when asked", U"2019", {true, false}, U"2019"},
        // The number keeps its own order at the left end of the right-to-left line.
        {"word and number", U"العدد 25", standard, U"\u0662\u0665 \uFEA9\uFEAA\uFECC\uFEDF\uFE8D"},
        // Arabic-Indic digits are type AN: "%" is not absorbed into the number as it is for
        // European digits, so it moves to the left end.
        {"percent with Arabic-Indic digits", U"50%", standard, U"%\u0665\u0660"},
        {"percent with European digits", U"50%", {true, false}, U"50%"},
        {"diacritics dropped", U"مَرْحَبًا", standard, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"shadda and superscript alef dropped", U"هٰذَا مُّ", standard, U"\uFEE1 \uFE8D\uFEAC\uFEEB"},
        {"mirrored brackets", U"(سلام)", standard, U"(\uFEE1\uFEFC\uFEB3)"},
        {"empty", U"", standard, U""},
        {"latin passes through", U"OK", standard, U"OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeRightToLeft(u8(c.input), c.options), u8(c.expected));
    }
}

TEST(RtlShaper, KeptDiacriticsFollowTheirLetters) {
    // Beh with fatha, alone: the mark stays after its base in the output.
    std::string shaped = shapeRightToLeft(u8(U"بَ"), {false, true});
    EXPECT_EQ(shaped, u8(U"\uFE8F\u064E"));
}

TEST(RtlShaper, LinesShapedOneByOneLastLineFirst) {
    // Each line is shaped on its own (no joining across the break) and the lines come out in
    // reverse, for labels that stack rows upward.
    EXPECT_EQ(shapeRightToLeft(u8(U"سلام\nمرحبا 3")),
              u8(U"\u0663 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3\n\uFEE1\uFEFC\uFEB3"));
    EXPECT_EQ(shapeRightToLeft(u8(U"سلام\r\n\nب")), u8(U"\uFE8F\n\n\uFEE1\uFEFC\uFEB3"));
    EXPECT_EQ(shapeRightToLeft("\n"), "\n");
}

TEST(RtlShaper, OutputIsPresentationFormsOnly) {
    std::u32string shaped = engine::utf8ToUtf32(shapeRightToLeft(u8(U"هذه أغراض ستفتحها خلال اللعبة.")));
    for (char32_t c : shaped) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_TRUE(engine::isArabicPresentationForm(c) || c == U' ' || c == U'.');
    }
}

}  // namespace
