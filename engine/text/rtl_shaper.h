#pragma once
// The right-to-left shaper for Arabic: turns logical Arabic text into text that is drawn left to
// right exactly as it stands, with the letters in their joined presentation forms (U+FB50-FDFF,
// U+FE70-FEFF) and every line in display order.
//
// Lines (separated by "\n") are shaped one by one and come out last line first. A label that
// stacks its rows upward (line spacing -1) then shows the first line on top, and its own
// wrapping of one long display-order line also reads top-down (the leftmost part of a line is
// the end of the sentence, and it lands on the lowest row).

#include <string>
#include <string_view>

namespace engine {

struct RtlShapeOptions {
    // Drop the Arabic combining marks (harakat, shadda, sukun, superscript alef, Quranic marks).
    bool dropDiacritics = true;
    // Show "0"-"9" as the Arabic-Indic digits U+0660-U+0669.
    bool arabicIndicDigits = true;
};

std::string shapeRightToLeft(std::string_view text, const RtlShapeOptions& options = {});

// True for the Arabic combining marks that dropDiacritics removes.
bool isArabicDiacritic(char32_t codepoint);
// True for a codepoint of the Arabic presentation-form blocks (text the shaper produced).
bool isArabicPresentationForm(char32_t codepoint);

}  // namespace engine
