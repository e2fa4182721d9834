/*
 * Converts logical right-to-left text into display order, with Arabic letters replaced by their
 * joined presentation forms. The text is cut at newlines, and each line is filtered, analysed,
 * joined and reordered independently. The lines are then put together from last to first. The
 * presentation forms in the output are what isPreshapedDisplayOrder looks for, so the paragraph
 * shaper does not shape such text a second time.
 */
#include "engine/text/rtl_shaper.h"

#include "engine/text/utf8.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace engine {

bool isArabicDiacritic(char32_t c) {
    // The nonspacing marks (general category Mn) of the Arabic blocks.
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 ||
           (c >= 0x06EA && c <= 0x06ED) || (c >= 0x08D3 && c <= 0x08E1) || (c >= 0x08E3 && c <= 0x08FF);
}

bool isArabicPresentationForm(char32_t c) {
    // Stops short of U+FEFF, so a byte order mark or ligature filler does not count as shaped
    // Arabic.
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

namespace {

// Invisible characters left over after shaping: the U+FEFF filler that the lam-alef ligature
// leaves behind, explicit embeddings and isolates, and the directional marks.
bool isInvisibleAfterShaping(char32_t c) {
    // These marks have strong bidi types, so the type test below would not catch them.
    if (c == 0x200E || c == 0x200F || c == 0x061C) return true;
    FriBidiCharType type = fribidi_get_bidi_type(c);
    return FRIBIDI_IS_EXPLICIT_OR_BN(type) || FRIBIDI_IS_ISOLATE(type);
}

std::u32string prepareLine(std::u32string_view line, const RtlShapeOptions& options) {
    std::u32string out;
    out.reserve(line.size());
    for (char32_t c : line) {
        if (options.dropDiacritics && isArabicDiacritic(c)) continue;
        // Before the bidi analysis: Arabic-Indic digits are type AN, which resolves differently
        // from European digits next to "%", "+" and "-".
        if (options.arabicIndicDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        out.push_back(c);
    }
    return out;
}

// The steps depend on each other: bidi types give levels, levels and joining types give letter
// forms, and reordering comes last because joining needs logical neighbours. If FriBidi reports a
// failure, the line is returned unshaped.
std::u32string shapeLine(std::u32string line) {
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    if (length == 0) return line;
    std::vector<FriBidiChar> text(line.begin(), line.end());
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    std::vector<FriBidiArabicProp> joining(length);

    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    // The base direction is fixed to right to left, so a line starting with a Latin word is still
    // laid out from the right.
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        return line;
    fribidi_get_joining_types(text.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    // Works in place and keeps the length: a lam-alef ligature takes one slot and a filler the
    // other, so levels still match by index.
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), length, joining.data(), text.data());
    if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), length, 0, direction, levels.data(), text.data(),
                             nullptr) == 0)
        return line;

    std::u32string out;
    out.reserve(text.size());
    // Removal waits until after reordering, since the arrays are matched by position up to then.
    for (FriBidiChar c : text)
        if (!isInvisibleAfterShaping(c)) out.push_back(c);
    return out;
}

}  // namespace

std::string shapeRightToLeft(std::string_view text, const RtlShapeOptions& options) {
    std::u32string logical = utf8ToUtf32(text);
    std::vector<std::u32string> lines;
    size_t begin = 0;
    while (true) {
        size_t end = logical.find(U'\n', begin);
        std::u32string_view line(logical.data() + begin, (end == std::u32string::npos ? logical.size() : end) - begin);
        // Drops the carriage return of a CRLF ending, so the output has plain newlines.
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        lines.push_back(shapeLine(prepareLine(line, options)));
        if (end == std::u32string::npos) break;
        begin = end + 1;
    }
    std::u32string out;
    // "A\nB" comes out as "B\nA", with newlines between lines and none added at the end.
    for (size_t i = lines.size(); i-- > 0;) {
        out += lines[i];
        if (i > 0) out.push_back(U'\n');
    }
    return utf32ToUtf8(out);
}

}  // namespace engine
