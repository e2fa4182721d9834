#pragma once
// Greedy line breaking of a shaped paragraph at the break opportunities of ICU's line break
// iterator (UAX #14 for every script, with ICU's dictionaries for Thai, Lao, Khmer and Myanmar,
// which write no spaces between words). A line breaks only at a character cluster. A word wider
// than the whole line is the one case that breaks between clusters inside a word; callers that
// must avoid it check `splitsWord` and choose a smaller size.

#include "engine/text/paragraph_shaper.h"

#include <string_view>
#include <vector>

namespace engine {

struct LineRange {
    int start = 0, end = 0;  // character range in the paragraph
    int visibleEnd = 0;      // end without the spaces a wrap left at the end of the line
    bool splitsWord = false; // the line ends inside a word that was wider than the line
};

// Per character: a line may break before it (index 0 is never one).
std::vector<bool> lineBreakOpportunities(std::u32string_view text);

// Without wrapping the paragraph is one line.
std::vector<LineRange> breakLines(const ShapedParagraph& paragraph, float maxWidth, bool wrap);

}  // namespace engine
