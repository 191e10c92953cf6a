#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace dravel::fw::time {

struct TimeFormatLocale;

// A calendar time with milliseconds and a time-zone offset. The calendar
// fields always describe the local time of the record's zone.
struct Time {
    // Standard calendar-time layout.
    std::int32_t second = 0; // 0-59
    std::int32_t minute = 0;
    std::int32_t hour = 0;
    std::int32_t day = 0;   // day of the month, 1-31
    std::int32_t month = 0; // 0-11
    std::int32_t year = 0;  // years since 1900
    std::int32_t weekDay = 0;
    std::int32_t yearDay = 0;
    std::int32_t daylightSaving = 0;

    std::int32_t milliseconds = 0;      // 0-999
    std::int64_t epoch = kInvalidEpoch; // milliseconds since 1970-01-01 00:00:00 UTC
    // Minutes such that UTC = local time + zone (Japan: -540).
    std::int32_t zone;

    // Prefix of the zone text.
    enum class ZonePrefix { None = 0, Gmt = 1, Utc = 2 };

    static constexpr std::int64_t kInvalidEpoch = -1;

    Time();

    // The system time zone's bias in minutes; asserts and gives 0 when unknown.
    static std::int32_t getTimeZoneBias();
    // The system time zone's standard bias in minutes at the moment
    // `utcMilliseconds`: the bias without daylight time, also while daylight
    // time is in force then (a zone in daylight time all year: its bias);
    // 0 when the zone is unknown.
    static std::int32_t getStandardTimeZoneBias(std::int64_t utcMilliseconds);
    // The process-wide names formatted times show (TimeFormatLocale.h); the
    // default locale until another is installed.
    static void setFormatLocale(const TimeFormatLocale& locale);
    static TimeFormatLocale formatLocale();
    // Fills `time` with the current UTC time (zone 0) and returns it.
    static Time& getCurrentUtc(Time& time);
    // The wall clock getCurrentUtc reads, in milliseconds since 1970 UTC:
    // the system's real-time clock until a tool installs its own (a probe's
    // run follows its stepped clock); an empty callable puts the system's
    // back. Installed before the threads that read it start.
    using WallClock = std::function<std::int64_t()>;
    static void setWallClock(WallClock clock);

    bool isValid() const { return epoch != kInvalidEpoch; }
    // Epoch from the calendar fields and the zone, then updateFields().
    bool updateEpoch();
    // Calendar fields from the epoch and the zone; false and the record
    // invalid when that fails or the year is before 1970.
    bool updateFields();

    // "2024/03/05 14:07:09 +0900", or "invalid".
    std::string toString() const;
    // "+0900" for zone -540; "+" also for zone 0; optionally after "GMT" or "UTC".
    std::string zoneText(ZonePrefix prefix) const;
};

} // namespace dravel::fw::time
