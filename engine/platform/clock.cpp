/*
 * Turns instants into calendar fields and text, and supplies the current instant from the system
 * or from game time. A clock subclass provides utcNow; localNow asks the zone for the offset at
 * that instant and passes both to civilTime, whose fields CivilTime::format can print.
 */
#include "engine/platform/clock.h"

#include "engine/core/engine.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

void appendNumber(std::string& out, int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    out += buffer;
}

}  // namespace

CivilTime civilTime(UtcTime instant, int utcOffsetMinutes) {
    using namespace std::chrono;
    auto local = instant + minutes(utcOffsetMinutes);
    // Rounding down, not towards zero, keeps instants before 1970 right: one millisecond before
    // the epoch falls on 1969-12-31 with a rest of 23:59:59.999.
    auto days = floor<std::chrono::days>(local);
    year_month_day date(days);
    auto rest = local - days;
    CivilTime t;
    t.year = int(date.year());
    t.month = int(unsigned(date.month()));
    t.day = int(unsigned(date.day()));
    t.hour = int(duration_cast<hours>(rest).count());
    t.minute = int(duration_cast<minutes>(rest % hours(1)).count());
    t.second = int(duration_cast<seconds>(rest % minutes(1)).count());
    t.millisecond = int((rest % seconds(1)).count());
    t.utcOffsetMinutes = utcOffsetMinutes;
    return t;
}

std::string CivilTime::format(std::string_view pattern) const {
    struct Token {
        std::string_view text;
        int value;
        int width;
    };
    const Token tokens[] = {{"yyyy", year, 4}, {"MM", month, 2},  {"dd", day, 2},         {"HH", hour, 2},
                            {"mm", minute, 2}, {"ss", second, 2}, {"fff", millisecond, 3}};
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        bool matched = false;
        for (const Token& token : tokens) {
            // Matching is case-sensitive, so "MM" is the month and "mm" the minute; a single "d"
            // matches no token and is copied.
            if (pattern.substr(i, token.text.size()) == token.text) {
                appendNumber(out, token.value, token.width);
                i += token.text.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += pattern[i++];
    }
    return out;
}

int SystemTimeZone::offsetMinutesAt(UtcTime instant) const {
    std::time_t seconds = std::time_t(std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return 0;
    // tm_gmtoff counts seconds east of UTC, so 3600 becomes 60.
    return int(local.tm_gmtoff / 60);
}

Clock::Clock(std::shared_ptr<const TimeZone> zone) : zone_(std::move(zone)) {}

CivilTime Clock::localNow() const {
    // One reading serves both the offset and the conversion, so the two can't disagree around a
    // daylight saving change.
    UtcTime now = utcNow();
    return civilTime(now, zone_->offsetMinutesAt(now));
}

UtcTime SystemClock::utcNow() const {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

GameClock::GameClock(UtcTime start, const Engine& engine, std::shared_ptr<const TimeZone> zone)
    : Clock(std::move(zone)), start_(start), engine_(engine) {}

UtcTime GameClock::utcNow() const {
    // Adding 0.5 before the cut rounds to the nearest millisecond: 0.0166 s gives 16.6 + 0.5 =
    // 17.1, so 17.
    auto elapsed = std::chrono::milliseconds(int64_t(engine_.time().unscaledTime() * 1000.0 + 0.5));
    return start_ + elapsed;
}

}  // namespace engine
