/*
 * Checks how instants are read, advanced and printed: ISO 8601 text, a game clock driven by
 * frames, local time from a given offset or the process zone, and civil time formatting. The clock
 * tests set a start instant and offset in the options, restart the runtime to apply them, and then
 * compare formatted text after a known number of frames. Expected instants are written as text and
 * go through the same parser that the first test checks.
 */
#include "engine/core/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/iso8601.h"
#include "tests/support/runtime_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using engine::parseIso8601;

namespace {

// Not an ASSERT, which needs a void function: bad text marks the test failed and the default
// instant lets it run on.
engine::UtcTime at(const char* text) {
    auto t = parseIso8601(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(engine::UtcTime{});
}

// The platform services alone; each test starts the runtime with its own clock.
class GameClockTest : public testsupport::RuntimeTest {
protected:
    void configure(engine::RuntimeOptions& options) override {
        options.services = engine::RuntimeServices::none();
        options.services.platform = true;
    }
    // Without an offset the clock follows the process time zone. The restart replaces the engine,
    // so references obtained earlier must not be used afterwards.
    engine::Clock& startClock(const char* start, std::optional<int> utcOffsetMinutes) {
        options().clockStart = at(start);
        options().utcOffsetMinutes = utcOffsetMinutes;
        restart();
        return *eng().service<engine::Clock>();
    }
};

TEST(Iso8601, AcceptedAndRefusedForms) {
    // Output is in UTC with milliseconds. A zone offset is subtracted: 12:30 at +02:00 is 10:30,
    // and 00:15 at -0130 is 01:45. Text without a zone counts as UTC, and a bare date as midnight.
    const std::pair<const char*, const char*> accepted[] = {
        {"2024-03-01T12:30:00Z", "2024-03-01T12:30:00.000Z"},
        {"2024-03-01T12:30:00.25Z", "2024-03-01T12:30:00.250Z"},
        {"2024-03-01T12:30", "2024-03-01T12:30:00.000Z"},
        {"2024-03-01 12:30:00+02:00", "2024-03-01T10:30:00.000Z"},
        {"2024-03-01T00:15:00-0130", "2024-03-01T01:45:00.000Z"},
        {"2024-02-29", "2024-02-29T00:00:00.000Z"},
        {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59.000Z"},
    };
    for (auto [text, expected] : accepted) EXPECT_EQ(engine::formatIso8601(at(text)), expected) << text;

    // Covers a 29 February outside a leap year, month 13, hour 24, an unknown zone letter,
    // single-digit fields, trailing text and a point with no digits after it.
    for (const char* text : {"", "2023-02-29", "2024-13-01", "2024-03-01T24:00:00Z", "2024-03-01T12:30:00Q",
                             "2024-3-1", "tomorrow", "2024-03-01T12:30:00Z trailing", "2024-03-01T12:30:00."})
        EXPECT_FALSE(parseIso8601(text).has_value()) << text;
}

TEST_F(GameClockTest, StartsAtTheFixedInstantAndFollowsUnscaledGameTime) {
    engine::Clock& clock = startClock("2024-02-28T23:30:00Z", 60);
    EXPECT_EQ(engine::formatIso8601(clock.utcNow()), "2024-02-28T23:30:00.000Z");
    EXPECT_EQ(clock.localNow().format("yyyy/MM/dd HH:mm"), "2024/02/29 00:30");  // local date crosses midnight

    // Sixty default frames add up to one second.
    frames(60);
    EXPECT_EQ(engine::formatIso8601(clock.utcNow()), "2024-02-28T23:30:01.000Z");

    eng().time().setTimeScale(0);  // a paused game does not stop the clock
    frames(30);
    EXPECT_EQ(engine::formatIso8601(clock.utcNow()), "2024-02-28T23:30:01.500Z");
    // Civil UTC ignores the 60 minute offset the clock was started with.
    EXPECT_EQ(clock.utcCivilNow().format("yyyy-MM-dd HH:mm:ss.fff"), "2024-02-28 23:30:01.500");
}

TEST_F(GameClockTest, FollowsTheProcessZoneWithDaylightSaving) {
    const char* previous = std::getenv("TZ");
    // Copied before setenv(), which may invalidate the pointer from getenv(). Later the pointer
    // serves just to tell an unset variable from an empty one.
    std::string saved = previous ? previous : "";
    ::setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    ::tzset();
    engine::SystemTimeZone zone;
    // POSIX zone text counts hours west of UTC, so EST5 is -300 minutes; daylight saving makes it
    // -240 in July.
    EXPECT_EQ(zone.offsetMinutesAt(at("2024-01-15T12:00:00Z")), -300);
    EXPECT_EQ(zone.offsetMinutesAt(at("2024-07-15T12:00:00Z")), -240);

    // 02:00 UTC less four hours is 22:00 on the previous day, which is also in the previous month.
    EXPECT_EQ(startClock("2024-07-01T02:00:00Z", std::nullopt).localNow().format("yyyy/MM/dd"), "2024/06/30");
    // The zone belongs to the whole process, so later tests would inherit it if it were not put
    // back.
    if (previous) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
}

TEST(CivilTimeTest, FormatCopiesWhatIsNotAToken) {
    engine::CivilTime t = engine::civilTime(at("2024-03-05T07:08:09.010Z"), 0);
    // Letters, underscores and digits next to the tokens must come through unchanged.
    EXPECT_EQ(t.format("open_count_yyyy/MM/dd_1.0"), "open_count_2024/03/05_1.0");
    EXPECT_EQ(t.format("HH:mm:ss.fff"), "07:08:09.010");
}

}  // namespace
