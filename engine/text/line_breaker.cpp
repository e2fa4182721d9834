/*
 * Cuts a shaped paragraph into lines by walking it one segment at a time, a segment being the text
 * between two permitted breaks. ICU reports those breaks as UTF-16 offsets, which are mapped back
 * to character indices, and widths are sums of the shaper's cluster advances. A segment joins the
 * current line while its visible part fits; one too wide for an empty line is cut between
 * clusters.
 */
#include "engine/text/line_breaker.h"

#include "engine/core/log.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>

#include <memory>

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

float width(const ShapedParagraph& p, int start, int end) {
    float w = 0;
    for (int i = start; i < end; ++i) w += p.clusterAdvance[i];
    return w;
}

int trimTrailingSpaces(const ShapedParagraph& p, int start, int end) {
    while (end > start && isSpace(p.text[end - 1])) --end;
    return end;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};

}  // namespace

std::vector<bool> lineBreakOpportunities(std::u32string_view text) {
    const int n = static_cast<int>(text.size());
    std::vector<bool> breaks(static_cast<size_t>(n) + 1, false);
    if (n == 0) return breaks;

    // ICU works on UTF-16; remember where each character starts.
    std::u16string utf16;
    std::vector<int> characterAt;  // UTF-16 offset -> character index
    utf16.reserve(text.size());
    for (int i = 0; i < n; ++i) {
        char32_t c = text[i];
        // Replacing a bad value with one valid unit keeps the UTF-16 well formed and the index map
        // aligned.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        characterAt.push_back(i);
        // U+1F600 becomes 0xD83D 0xDE00. The second unit maps to -1, so no break can land inside
        // the pair.
        if (c >= 0x10000) {
            utf16.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
            characterAt.push_back(-1);
        } else {
            utf16.push_back(char16_t(c));
        }
    }

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBreakIterator, BreakIteratorCloser> iterator(
        ubrk_open(UBRK_LINE, "", reinterpret_cast<const UChar*>(utf16.data()), int32_t(utf16.size()), &status));
    // With every entry false the paragraph is a single segment, which breakLines can still cut
    // between clusters.
    if (U_FAILURE(status)) {
        log::error(std::string("Line breaking is unavailable (ICU: ") + u_errorName(status) + ")");
        return breaks;
    }
    for (int32_t at = ubrk_first(iterator.get()); at != UBRK_DONE; at = ubrk_next(iterator.get())) {
        if (at <= 0 || at >= int32_t(utf16.size())) continue;
        int character = characterAt[size_t(at)];
        if (character > 0) breaks[size_t(character)] = true;
    }
    return breaks;
}

std::vector<LineRange> breakLines(const ShapedParagraph& p, float maxWidth, bool wrap) {
    const int n = static_cast<int>(p.text.size());
    if (!wrap || n == 0) return {{0, n, n, false}};
    constexpr float kSlack = 0.01f;
    const std::vector<bool> opportunity = lineBreakOpportunities(p.text);

    std::vector<LineRange> lines;
    int lineStart = 0;
    float lineWidth = 0;
    // The next line starts exactly where this one ends, so the ranges cover the paragraph without
    // gaps; only visibleEnd leaves spaces out.
    auto endLine = [&](int end, bool splitsWord) {
        lines.push_back({lineStart, end, trimTrailingSpaces(p, lineStart, end), splitsWord});
        lineStart = end;
        lineWidth = 0;
    };

    int segmentStart = 0;
    for (int i = 1; i <= n; ++i) {
        if (i < n && !(opportunity[size_t(i)] && p.clusterStart[size_t(i)])) continue;
        const int segmentEnd = i;
        // Trailing spaces may hang over the edge. With words 40 wide, spaces 10 and a limit of
        // 100, "aa bb " fills 100 and still fits, since only 90 of it is visible; "cc" then starts
        // a new line.
        const float visible = width(p, segmentStart, trimTrailingSpaces(p, segmentStart, segmentEnd));
        const float full = width(p, segmentStart, segmentEnd);
        if (lineStart < segmentStart && lineWidth + visible > maxWidth + kSlack) endLine(segmentStart, false);
        if (lineStart == segmentStart && visible > maxWidth + kSlack) {
            // A word wider than the line: break it between clusters.
            float w = 0;
            for (int k = segmentStart; k < segmentEnd; ++k) {
                // Requiring k > lineStart leaves at least one cluster on a line even when that
                // cluster alone is too wide, so no empty line is emitted.
                if (k > lineStart && p.clusterStart[size_t(k)] && w + p.clusterAdvance[size_t(k)] > maxWidth + kSlack &&
                    !isSpace(p.text[size_t(k)])) {
                    endLine(k, true);
                    w = 0;
                }
                w += p.clusterAdvance[size_t(k)];
            }
            // The rest of the word stays open, and the next segment may share its line.
            lineWidth = w;
        } else {
            lineWidth += full;
        }
        segmentStart = segmentEnd;
    }
    lines.push_back({lineStart, n, n, false});
    return lines;
}

}  // namespace engine
