/*
 * Splits a shaped paragraph into lines by walking from one allowed break to the next and adding
 * the segment between them to the current line if it fits. Widths come from the per-cluster
 * advances of shaping, so no text is shaped here. Spaces stay with the segment before them and do
 * not count when testing its fit. The resulting ranges are contiguous and cover the whole text.
 */
#include "engine/text/line_breaker.h"

#include <string_view>

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

bool isIdeographic(char32_t c) {
    // Kana and Han are included but Hangul is not, so Korean breaks at its spaces.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || (c >= 0x31F0 && c <= 0x31FF);
}

bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；！？）」』】〕〉》〙〗ー々ゝゞヽヾぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!?),.:;]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// The order of the tests matters: a space or zero-width space before the position allows a break
// even ahead of closing punctuation.
bool canBreakBefore(const ShapedParagraph& p, int i) {
    if (i <= 0 || i >= static_cast<int>(p.text.size()) || !p.clusterStart[i]) return false;
    char32_t before = p.text[i - 1], at = p.text[i];
    if (isSpace(at)) return false;
    if (isSpace(before) || before == 0x200B) return true;
    if (noBreakBefore(at) || noBreakAfter(before)) return false;
    // "well-known" may break before "k", but " -5" stays whole because a space precedes the
    // hyphen.
    if (before == U'-' && i >= 2 && !isSpace(p.text[i - 2])) return true;
    return isIdeographic(before) || isIdeographic(at);
}

float width(const ShapedParagraph& p, int start, int end) {
    float w = 0;
    for (int i = start; i < end; ++i) w += p.clusterAdvance[i];
    return w;
}

int trimTrailingSpaces(const ShapedParagraph& p, int start, int end) {
    while (end > start && isSpace(p.text[end - 1])) --end;
    return end;
}

}  // namespace

std::vector<LineRange> breakLines(const ShapedParagraph& p, float maxWidth, bool wrap) {
    const int n = static_cast<int>(p.text.size());
    // Empty text still yields one line, with an empty range.
    if (!wrap || n == 0) return {{0, n, n}};
    // Absorbs float rounding in the summed advances, so text that exactly fits is not wrapped.
    constexpr float kSlack = 0.01f;

    std::vector<LineRange> lines;
    int lineStart = 0;
    float lineWidth = 0;
    auto endLine = [&](int end) {
        lines.push_back({lineStart, end, trimTrailingSpaces(p, lineStart, end)});
        lineStart = end;
        lineWidth = 0;
    };

    int segmentStart = 0;
    for (int i = 1; i <= n; ++i) {
        if (i < n && !canBreakBefore(p, i)) continue;
        const int segmentEnd = i;
        const float visible = width(p, segmentStart, trimTrailingSpaces(p, segmentStart, segmentEnd));
        const float full = width(p, segmentStart, segmentEnd);
        // With a limit of 100 and 60 used, a word of 40 plus a space of 5 fits. The line then
        // counts 105, so the next word wraps.
        if (lineStart < segmentStart && lineWidth + visible > maxWidth + kSlack) endLine(segmentStart);
        if (lineStart == segmentStart && visible > maxWidth + kSlack) {
            // A word wider than the line: break it between clusters.
            float w = 0;
            for (int k = segmentStart; k < segmentEnd; ++k) {
                // Requiring k > lineStart leaves at least one character on a line, even if it is
                // wider than the limit. At a limit of 100, four clusters of 30 split into three
                // and one.
                if (k > lineStart && p.clusterStart[k] && w + p.clusterAdvance[k] > maxWidth + kSlack &&
                    !isSpace(p.text[k])) {
                    endLine(k);
                    w = 0;
                }
                w += p.clusterAdvance[k];
            }
            // The word's last piece stays open, so following words can join its line.
            lineWidth = w;
        } else {
            lineWidth += full;
        }
        segmentStart = segmentEnd;
    }
    lines.push_back({lineStart, n, n});
    return lines;
}

}  // namespace engine
