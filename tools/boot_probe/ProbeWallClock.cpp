/*
 * Turns a UTC text into milliseconds since 1970 and gives the engine a wall clock derived from the
 * running host's clock. That clock is one stored base plus the host's milliseconds, so setting the
 * time only replaces the base. Installing has to come first, since setting alone does not make the
 * engine read this clock.
 */
#include "ProbeWallClock.h"

#include <time.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "dravel/fw/platform/ProcessEntry.h"
#include "dravel/fw/time/Time.h"
#include "fw/platform/MainLoop.h"

namespace boot_probe {

bool parseUtcTime(std::string_view text, std::int64_t& milliseconds)
{
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    }
    // Exactly "YYYY-MM-DDTHH:MM:SS".
    if (text.size() != 19) {
        return false;
    }
    const std::string copy(text);
    ::tm fields{};
    int consumed = 0;
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 6 ||
        consumed != 19) {
        return false;
    }
    // timegm rewrites the fields, so the values as read are kept to compare: 2023-02-30 comes back
    // as 2 March and is refused.
    const int year = fields.tm_year;
    const int month = fields.tm_mon;
    const int day = fields.tm_mday;
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    const time_t seconds = timegm(&fields);
    // timegm normalises out-of-range fields: a date it moved was not one.
    if (seconds == time_t(-1) || fields.tm_year != year - 1900 || fields.tm_mon != month - 1 || fields.tm_mday != day ||
        fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 59 || year < 1970) {
        return false;
    }
    milliseconds = std::int64_t(seconds) * 1000;
    return true;
}

namespace {

std::atomic<std::int64_t> steppedClockBaseMs{0};

// Nanoseconds become milliseconds. With no active host, or one that is not a LoopHost, this is 0
// and the wall clock stands at its base.
std::int64_t steppedHostMs()
{
    // The stepped hosts' clocks start at 0 with the host.
    auto* host = dynamic_cast<dravel::fw::platform::LoopHost*>(dravel::fw::platform::activeHost());
    return host != nullptr ? host->now() / 1'000'000 : 0;
}

} // namespace

void installSteppedWallClock(std::int64_t startMs)
{
    steppedClockBaseMs.store(startMs);
    dravel::fw::time::Time::setWallClock([] { return steppedClockBaseMs.load() + steppedHostMs(); });
}

void setSteppedWallClock(std::int64_t nowMs)
{
    // With the host at 5000 ms and `nowMs` 100000 the base becomes 95000, so a read 1000 ms later
    // gives 101000.
    steppedClockBaseMs.store(nowMs - steppedHostMs());
}

} // namespace boot_probe
