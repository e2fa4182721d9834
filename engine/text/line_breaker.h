#pragma once
// Greedy line breaking of a shaped paragraph. Lines break after spaces, after a zero-width
// space, after a hyphen inside a word and between ideographs and kana (not before closing or
// after opening CJK punctuation). A word wider than the line (Thai, Lao, Khmer and Myanmar
// write no spaces between words) is broken between character clusters.

#include "engine/text/paragraph_shaper.h"

#include <vector>

namespace engine {

struct LineRange {
    int start = 0, end = 0;  // character range in the paragraph
    int visibleEnd = 0;      // end without the spaces a wrap left at the end of the line
};

// Without wrapping the paragraph is one line.
std::vector<LineRange> breakLines(const ShapedParagraph& paragraph, float maxWidth, bool wrap);

}  // namespace engine
