/*
 * Keeps one process-wide set of month names, weekday names and half-day texts for formatting
 * times, in English until another is installed.
 */
#include "dravel/fw/time/TimeFormatLocale.h"

#include <mutex>

#include "dravel/fw/time/Time.h"

namespace dravel::fw::time {
namespace {

// Installed from the main thread, read by whichever thread formats a time.
struct InstalledLocale {
    std::mutex mutex;
    TimeFormatLocale locale;
};

InstalledLocale& installed()
{
    static InstalledLocale instance;
    return instance;
}

} // namespace

TimeFormatLocale::TimeFormatLocale()
    : months{"January", "February", "March",     "April",   "May",      "June",
             "July",    "August",   "September", "October", "November", "December"},
      weekDays{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
      am("a.m."),
      pm("p.m.")
{
}

void Time::setFormatLocale(const TimeFormatLocale& locale)
{
    InstalledLocale& target = installed();
    const std::lock_guard lock(target.mutex);
    target.locale = locale;
}

// Returns a copy made under the lock, so a thread can go on formatting with it while another set
// is installed.
TimeFormatLocale Time::formatLocale()
{
    InstalledLocale& source = installed();
    const std::lock_guard lock(source.mutex);
    return source.locale;
}

} // namespace dravel::fw::time
