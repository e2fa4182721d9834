/*
 * Reads date and time text into a UTC instant and writes an instant back in one fixed form.
 * parseIso8601 walks the text from left to right through Reader, which moves only over characters
 * that matched, and returns nothing at the first mismatch or when text is left over. A time
 * without a zone counts as UTC.
 */
#include "engine/platform/iso8601.h"

#include <cctype>

namespace engine {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) return false;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return true;
    }
    bool accept(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool atEnd() const { return pos_ == text_.size(); }
    // The '\0' at the end is neither a digit nor a sign, so callers need no separate end check.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

std::optional<UtcTime> parseIso8601(std::string_view text) {
    using namespace std::chrono;
    Reader in(text);
    int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
    if (!in.digits(4, y) || !in.accept('-') || !in.digits(2, mo) || !in.accept('-') || !in.digits(2, d)) return std::nullopt;
    year_month_day date{year(y), month(unsigned(mo)), day(unsigned(d))};
    // Refuses dates the calendar lacks, such as 2023-02-29, before the conversion to days.
    if (!date.ok()) return std::nullopt;
    int offsetMinutes = 0;
    if (!in.atEnd()) {
        if (!in.accept('T') && !in.accept(' ')) return std::nullopt;
        if (!in.digits(2, h) || !in.accept(':') || !in.digits(2, mi)) return std::nullopt;
        if (in.accept(':') && !in.digits(2, s)) return std::nullopt;
        if (in.accept('.') || in.accept(',')) {
            int scale = 100, digit, count = 0;
            while (std::isdigit(static_cast<unsigned char>(in.peek()))) {
                in.digits(1, digit);
                // Digits after the third are read but add nothing, as scale has reached 0: ".1239"
                // gives 100 + 20 + 3 + 0 = 123.
                ms += digit * scale;
                scale /= 10;
                ++count;
            }
            if (count == 0) return std::nullopt;
        }
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        if (in.accept('Z') || in.accept('z')) {
        } else if (in.peek() == '+' || in.peek() == '-') {
            int sign = in.accept('-') ? -1 : (in.accept('+'), 1);
            int oh, om = 0;
            if (!in.digits(2, oh)) return std::nullopt;
            // The colon and the minutes are optional: "+09", "+0900" and "+09:00" all give 540.
            in.accept(':');
            if (!in.atEnd() && !in.digits(2, om)) return std::nullopt;
            if (oh > 23 || om > 59) return std::nullopt;
            offsetMinutes = sign * (oh * 60 + om);
        }
        if (!in.atEnd()) return std::nullopt;
    }
    auto local = sys_days(date) + hours(h) + minutes(mi) + seconds(s) + milliseconds(ms);
    // Offsets count east of UTC, so they are subtracted: 09:00+09:00 becomes 00:00 UTC.
    return UtcTime(local - minutes(offsetMinutes));
}

std::string formatIso8601(UtcTime instant) {
    // "T" and "Z" are not format tokens and are copied; the offset of 0 makes the "Z" true.
    return civilTime(instant, 0).format("yyyy-MM-ddTHH:mm:ss.fffZ");
}

}  // namespace engine
