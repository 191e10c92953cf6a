/*
 * Converts between calendar fields and an epoch in milliseconds, with a zone bias in minutes that
 * is positive west of UTC. updateEpoch derives the epoch from the fields and then calls
 * updateFields, which rebuilds the fields from it, so out-of-range fields come back normalised.
 * The current time is read from an installed clock or the system clock and takes the same path. A
 * time whose local year is before 1970 gets kInvalidEpoch.
 */
#include "dravel/fw/time/Time.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dravel/fw/util/Assert.h"

namespace dravel::fw::time {
namespace {

constexpr std::int32_t kFirstValidYear = 70; // 1970, in years since 1900

::tm toTm(const Time& time)
{
    ::tm fields{};
    fields.tm_sec = time.second;
    fields.tm_min = time.minute;
    fields.tm_hour = time.hour;
    fields.tm_mday = time.day;
    fields.tm_mon = time.month;
    fields.tm_year = time.year;
    fields.tm_wday = time.weekDay;
    fields.tm_yday = time.yearDay;
    fields.tm_isdst = time.daylightSaving;
    return fields;
}

void setCalendar(Time& time, const ::tm& fields)
{
    time.second = fields.tm_sec;
    time.minute = fields.tm_min;
    time.hour = fields.tm_hour;
    time.day = fields.tm_mday;
    time.month = fields.tm_mon;
    time.year = fields.tm_year;
    time.weekDay = fields.tm_wday;
    time.yearDay = fields.tm_yday;
    time.daylightSaving = fields.tm_isdst;
}

Time::WallClock& installedWallClock()
{
    // An empty function selects the system clock. Nothing locks this object, so a clock must be
    // installed before other threads ask for the time.
    static Time::WallClock clock;
    return clock;
}

} // namespace

Time::Time() : zone(getTimeZoneBias()) {}

// Two hours east of UTC, tm_gmtoff is 7200 and the result is -120.
std::int32_t Time::getTimeZoneBias()
{
    const time_t now = ::time(nullptr);
    ::tm local{};
    if (now == time_t(-1) || localtime_r(&now, &local) == nullptr) {
        assertionFailed(__FILE__, __LINE__, nullptr, "false");
        return 0;
    }
    // tm_gmtoff is seconds east of UTC; the bias counts the other way.
    return std::int32_t(-local.tm_gmtoff / 60);
}

std::int32_t Time::getStandardTimeZoneBias(std::int64_t utcMilliseconds)
{
    // Daylight time lasts less than half a year: when it is in force at the
    // moment, half a year before or after lies in standard time.
    constexpr time_t kHalfYearSeconds = 183 * 24 * 3600;
    const time_t moment = time_t(utcMilliseconds / 1000);
    ::tm local{};
    if (localtime_r(&moment, &local) == nullptr) {
        return 0;
    }
    // For a July moment in a zone at UTC+2 in summer, the first probe lands in January at UTC+1
    // and the result is -60. local then no longer has daylight time, so the second probe is
    // skipped.
    for (const time_t at : {moment - kHalfYearSeconds, moment + kHalfYearSeconds}) {
        ::tm other{};
        if (local.tm_isdst <= 0) {
            break;
        }
        if (localtime_r(&at, &other) != nullptr && other.tm_isdst <= 0) {
            local = other;
        }
    }
    // A zone in daylight time all year keeps the moment's bias.
    return std::int32_t(-local.tm_gmtoff / 60);
}

void Time::setWallClock(WallClock clock)
{
    installedWallClock() = std::move(clock);
}

Time& Time::getCurrentUtc(Time& time)
{
    timespec now{};
    if (const WallClock& clock = installedWallClock()) {
        const std::int64_t ms = clock();
        // Rounds down so that the nanoseconds never go negative: -1 ms becomes second -1 plus
        // 999,000,000 ns.
        const std::int64_t seconds = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
        now.tv_sec = time_t(seconds);
        now.tv_nsec = long((ms - seconds * 1000) * 1'000'000);
    } else {
        clock_gettime(CLOCK_REALTIME, &now);
    }
    ::tm utc{};
    gmtime_r(&now.tv_sec, &utc);
    time.year = utc.tm_year;
    time.month = utc.tm_mon;
    time.day = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    time.milliseconds = std::int32_t(now.tv_nsec / 1'000'000);
    // Must be set before updateEpoch, which would otherwise shift these UTC fields by the bias the
    // constructor stored. That call also fills in the weekday and the day of the year.
    time.zone = 0;
    time.updateEpoch();
    return time;
}

bool Time::updateEpoch()
{
    ::tm fields = toTm(*this);
    // timegm reads the fields as if they were UTC, and the bias then corrects the result: 12:00
    // with zone -120 is 10:00 UTC.
    const time_t seconds = timegm(&fields);
    epoch = (std::int64_t(seconds) + std::int64_t(zone) * 60) * 1000 + milliseconds;
    return updateFields();
}

bool Time::updateFields()
{
    // Floor division keeps the milliseconds in 0-999 for epochs before 1970 UTC
    // whose local time is already in 1970.
    const std::int64_t wholeSeconds = epoch / 1000 - (epoch % 1000 < 0 ? 1 : 0);
    const time_t seconds = time_t(wholeSeconds - std::int64_t(zone) * 60);
    ::tm fields{};
    // Fails when the year does not fit its field; the calendar is then zeroed along with the epoch
    // being marked invalid.
    if (gmtime_r(&seconds, &fields) == nullptr) {
        setCalendar(*this, ::tm{});
        milliseconds = 0;
        epoch = kInvalidEpoch;
        return false;
    }
    setCalendar(*this, fields);
    milliseconds = std::int32_t(epoch - wholeSeconds * 1000);
    // The local year decides, not the sign of the epoch: -1,800,000 ms with zone -60 is 00:30 on 1
    // January 1970 and stays valid. An earlier time keeps its calendar fields and loses only its
    // epoch.
    if (fields.tm_year < kFirstValidYear) {
        epoch = kInvalidEpoch;
        return false;
    }
    return true;
}

std::string Time::zoneText(ZonePrefix prefix) const
{
    const char* prefixText = prefix == ZonePrefix::Gmt ? "GMT" : prefix == ZonePrefix::Utc ? "UTC" : "";
    const int magnitude = std::abs(zone);
    char buffer[32];
    // The sign is turned round for display: a zone of -330 prints as +0530.
    std::snprintf(buffer, sizeof buffer, "%s%c%02d%02d", prefixText, zone <= 0 ? '+' : '-', magnitude / 60,
                  magnitude % 60);
    return buffer;
}

std::string Time::toString() const
{
    if (!isValid()) return "invalid";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d ", year + 1900, month + 1, day, hour, minute,
                  second);
    return buffer + zoneText(ZonePrefix::None);
}

} // namespace dravel::fw::time
