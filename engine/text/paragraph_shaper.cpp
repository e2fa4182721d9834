/*
 * Turns a paragraph into positioned glyphs, together with the width and start of each cluster for
 * line breaking. Script, font and bidi level are first resolved per character, then neighbouring
 * characters that agree are grouped into runs. A run goes through HarfBuzz, or through a plain
 * character map lookup when the text is already in display order. In both cases glyphs carry
 * paragraph-wide character indices, which is how their advances are gathered back per character.
 */
#include "engine/text/paragraph_shaper.h"

#include "engine/text/rtl_shaper.h"

#include <fribidi.h>
#include <hb.h>

namespace engine {

// One presentation form anywhere is enough to switch the whole paragraph to display-order
// handling.
bool isPreshapedDisplayOrder(std::u32string_view paragraph) {
    for (char32_t c : paragraph)
        if (isArabicPresentationForm(c)) return true;
    return false;
}

// Used in two places: such characters do not count as missing from the fonts, and they produce no
// glyph in display-order runs.
bool isInvisibleFormatCharacter(char32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x00AD || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

namespace {

// The first kana or Hangul character decides. Han characters alone give no answer, since several
// languages share them, and the result is empty.
std::string guessLanguage(std::u32string_view text) {
    for (char32_t c : text) {
        if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
        if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "ko";
    }
    return {};
}

bool isRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

// Common and inherited characters (spaces, digits, punctuation, combining marks) take the
// script of the text before them, or after them at the start.
std::vector<hb_script_t> resolveScripts(std::u32string_view text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size());
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < text.size(); ++i) {
        hb_script_t s = hb_unicode_script(unicode, text[i]);
        if (isRealScript(s)) last = s;
        scripts[i] = isRealScript(s) ? s : last;
    }
    // After the forward pass only characters ahead of the first real script are unresolved. In
    // "(abc" the bracket becomes Latin here. Text with no real script at all stays common.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (size_t i = text.size(); i-- > 0;) {
        if (isRealScript(scripts[i])) next = scripts[i];
        else scripts[i] = next;
    }
    return scripts;
}

std::vector<int> resolveLevels(std::u32string_view text) {
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    fribidi_get_bidi_types(chars.data(), length, types.data());
    fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
    // The neutral type lets FriBidi take the base direction from the first strong character. "abc"
    // followed by a space and three Hebrew letters gets levels 0 0 0 0 1 1 1.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    std::vector<int> out(text.size(), 0);
    // Zero signals failure, and the text is then treated as left to right throughout.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        return out;
    for (size_t i = 0; i < text.size(); ++i) out[i] = levels[i];
    return out;
}

std::vector<int> resolveFonts(FontChain& fonts, std::u32string_view text, const std::vector<hb_script_t>& scripts,
                              std::string_view language, bool& missing) {
    std::vector<int> out(text.size(), 0);
    // The previous choice is passed to fontFor, which tends to keep punctuation and spaces in the
    // face of their neighbours and so makes fewer runs. Starting at 0 needs a chain with at least
    // one face, which shapeParagraph checks beforehand.
    int previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int font = fonts.fontFor(text[i], scripts[i], language, previous);
        if (font < 0) {
            if (!isInvisibleFormatCharacter(text[i])) missing = true;
            font = previous;  // drawn as that face's "missing" box, or hidden
        }
        out[i] = previous = font;
    }
    return out;
}

void shapeRunWithHarfBuzz(FontChain& fonts, std::u32string_view text, ShapedRun& run, int font, hb_script_t script,
                          std::string_view language) {
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole paragraph is passed with the run's offset and length, so letters at a run's edge
    // can still join according to their neighbours. It also makes cluster values indices into the
    // paragraph rather than the run.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(run.start), run.end - run.start);
    hb_buffer_set_direction(buffer, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, script);
    if (!language.empty()) hb_buffer_set_language(buffer, hb_language_from_string(language.data(), static_cast<int>(language.size())));
    // Fills in only properties not yet set, so the direction and script above stand and an empty
    // language gets a default.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(fonts.face(font).hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    // After shaping, the codepoint field holds a glyph index, not a character. Positions are in
    // 1/64 pixel, so an advance of 640 is 10 pixels.
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    run.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        run.glyphs.push_back({font, infos[i].codepoint, static_cast<int>(infos[i].cluster),
                              positions[i].x_advance / 64.0f, positions[i].x_offset / 64.0f,
                              positions[i].y_offset / 64.0f});
    hb_buffer_destroy(buffer);
}

// Display-order text: one glyph per character through the face's character map.
void mapRunNominally(FontChain& fonts, std::u32string_view text, ShapedRun& run, int font) {
    hb_font_t* hbFont = fonts.face(font).hbFont;
    for (int i = run.start; i < run.end; ++i) {
        // No glyph means no cluster start, so a line cannot break before such a character.
        if (isInvisibleFormatCharacter(text[i])) continue;
        hb_codepoint_t glyph = 0;
        // If the face lacks the character, glyph stays 0, which is the face's missing-glyph box.
        hb_font_get_nominal_glyph(hbFont, text[i], &glyph);
        run.glyphs.push_back({font, glyph, i, hb_font_get_glyph_h_advance(hbFont, glyph) / 64.0f, 0, 0});
    }
}

}  // namespace

ShapedParagraph shapeParagraph(FontChain& fonts, std::u32string_view paragraph, int pixelSize,
                               std::string_view requestedLanguage) {
    ShapedParagraph result;
    result.text.assign(paragraph);
    for (char32_t& c : result.text)
        if (c == U'\t') c = U' ';
    // The view points into result.text, which must not change from here on.
    std::u32string_view text = result.text;
    // Both arrays are sized before the early return, so a caller can index them by character even
    // when there are no fonts.
    result.clusterAdvance.assign(text.size(), 0.0f);
    result.clusterStart.assign(text.size(), false);
    if (text.empty() || fonts.size() == 0) return result;

    std::string language = requestedLanguage.empty() ? guessLanguage(text) : std::string(requestedLanguage);
    const bool displayOrder = isPreshapedDisplayOrder(text);
    auto scripts = resolveScripts(text);
    auto fontOf = resolveFonts(fonts, text, scripts, language, result.missingGlyphs);
    // Display-order text must not be reordered again, so its level is 0 everywhere.
    auto levels = displayOrder ? std::vector<int>(text.size(), 0) : resolveLevels(text);

    size_t start = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        // Testing for the end first closes the last run and keeps the index within the arrays.
        // Script changes do not split display-order text, because the character map lookup does
        // not use the script.
        bool boundary = i == text.size() || fontOf[i] != fontOf[start] || levels[i] != levels[start] ||
                        (!displayOrder && scripts[i] != scripts[start]);
        if (!boundary) continue;
        ShapedRun run;
        run.start = static_cast<int>(start);
        run.end = static_cast<int>(i);
        run.level = levels[start];
        // The face may still be set to another size from earlier shaping or rasterizing, so this
        // must come before advances are read.
        fonts.setPixelSize(fontOf[start], pixelSize);
        if (displayOrder) mapRunNominally(fonts, text, run, fontOf[start]);
        else shapeRunWithHarfBuzz(fonts, text, run, fontOf[start], scripts[start], language);
        for (const ShapedGlyph& g : run.glyphs) {
            // Sums, because one cluster can have several glyphs. If "fi" becomes one ligature 12
            // pixels wide, the advances are 12 and 0, and only "f" starts a cluster.
            result.clusterAdvance[g.cluster] += g.advance;
            result.clusterStart[g.cluster] = true;
        }
        result.runs.push_back(std::move(run));
        start = i;
    }
    return result;
}

}  // namespace engine
