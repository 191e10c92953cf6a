#pragma once
// The names a formatted time shows: months, weekdays and the two halves of
// the day.
//
// Stand-in: the foundation's localised time formatting plugs in here. Until
// it exists only the default locale is built and installed
// (Time::setFormatLocale), and no formatter reads it yet.
#include <array>
#include <string>

namespace dravel::fw::time {

struct TimeFormatLocale {
    // The default locale: English month and weekday names, "a.m." and "p.m.".
    TimeFormatLocale();

    std::array<std::string, 12> months;  // January first, as Time::month counts
    std::array<std::string, 7> weekDays; // Sunday first, as Time::weekDay counts
    std::string am;
    std::string pm;
};

} // namespace dravel::fw::time
