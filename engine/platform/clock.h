#pragma once
// UTC and local time from one service. `SystemClock` reads the system; `GameClock` starts at a
// fixed instant (--utc-now, tests) and advances with the engine's unscaled game time, so
// headless runs with a fixed frame time see the same clock every run. The local time zone comes
// from the system (TZ and /etc/localtime) unless a fixed offset is given.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Engine;

using UtcTime = std::chrono::sys_time<std::chrono::milliseconds>;

// A calendar date and time of day in some zone.
struct CivilTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int utcOffsetMinutes = 0;
    // "yyyy", "MM", "dd", "HH", "mm", "ss" and "fff" are replaced, everything else is copied:
    // format("yyyy/MM/dd") -> "2024/03/01".
    std::string format(std::string_view pattern) const;
};

CivilTime civilTime(UtcTime instant, int utcOffsetMinutes);

class TimeZone {
public:
    virtual ~TimeZone() = default;
    virtual int offsetMinutesAt(UtcTime instant) const = 0;
};

// The process's zone (localtime_r: TZ, then /etc/localtime), daylight saving included.
class SystemTimeZone : public TimeZone {
public:
    int offsetMinutesAt(UtcTime instant) const override;
};

class FixedTimeZone : public TimeZone {
public:
    explicit FixedTimeZone(int offsetMinutes) : offset_(offsetMinutes) {}
    int offsetMinutesAt(UtcTime) const override { return offset_; }

private:
    int offset_;
};

class Clock {
public:
    explicit Clock(std::shared_ptr<const TimeZone> zone);
    virtual ~Clock() = default;
    virtual UtcTime utcNow() const = 0;
    CivilTime utcCivilNow() const { return civilTime(utcNow(), 0); }
    CivilTime localNow() const;
    const TimeZone& zone() const { return *zone_; }

private:
    std::shared_ptr<const TimeZone> zone_;
};

class SystemClock : public Clock {
public:
    explicit SystemClock(std::shared_ptr<const TimeZone> zone = std::make_shared<SystemTimeZone>())
        : Clock(std::move(zone)) {}
    UtcTime utcNow() const override;
};

class GameClock : public Clock {
public:
    GameClock(UtcTime start, const Engine& engine,
              std::shared_ptr<const TimeZone> zone = std::make_shared<SystemTimeZone>());
    UtcTime utcNow() const override;
    UtcTime start() const { return start_; }

private:
    UtcTime start_;
    const Engine& engine_;
};

}  // namespace engine
