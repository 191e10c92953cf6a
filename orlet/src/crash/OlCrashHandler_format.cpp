// The handler's texts: backtrace lines, dump names and the local time they
// carry. All of it runs inside the signal handler, so nothing here allocates
// or calls into stdio.
#include "orlet/OlCrashHandler.h"

#include "BacktraceLines.h"
#include "CrashSetup.h"
#include "CrashText.h"

namespace orlet {
namespace {

using crash::CrashText;

// Days since 1970-01-01 to a civil date (proleptic Gregorian calendar).
void civilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    // The shift makes day 0 fall on 0000-03-01, so a leap day ends its counted year. 1970-01-01
    // becomes 719468: era 4, day 135080 of it, year 369, day 306, month index 10, which comes out
    // as 1 January 1970.
    days += 719468;
    // Subtracting 146096 makes the truncating division round down for negative days, which keeps
    // dayOfEra within 0 to 146096.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February close a year counted from March, so they belong to the next calendar
    // year.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t floorDiv(std::int64_t value, std::int64_t divisor)
{
    const std::int64_t quotient = value / divisor;
    // Division truncates toward zero, so a negative value with a remainder comes out one too high:
    // -1 / 86400 gives 0 and is corrected to -1. This holds for positive divisors.
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

std::size_t OlCrashHandler::formatBacktrace(char* buffer, std::size_t size, const Frame* frames, int count)
{
    CrashText text(buffer, size);
    crash::BacktraceLines lines(text);
    // Ends at count, at the first zero address or when add() returns false; the text written up to
    // then is still returned.
    for (int i = 0; i < count && frames[i].address != 0 && lines.add(frames[i]); ++i) {
    }
    return text.length();
}

bool OlCrashHandler::resolveCrashFolder(char* buffer, std::size_t size, const char* directory,
                                        const char* executableDirectory)
{
    CrashText text(buffer, size);
    const char* base = executableDirectory;
    if (directory != nullptr && directory[0] != '\0' && crash::isDirectory(directory)) {
        base = directory;
    }
    std::size_t length = crash::textLength(base);
    // Stopping at one character leaves "/" itself for the next test; "/var/log//" shrinks to
    // "/var/log".
    while (length > 1 && base[length - 1] == '/') {
        --length;
    }
    if (length == 1 && base[0] == '/') {
        length = 0; // the root: "/crash", not "//crash"
    }
    if (text.append(base, length) && text.append("/crash")) {
        return true;
    }
    // On failure the caller gets empty text, not a path cut short.
    text.truncate(0);
    return false;
}

OlCrashHandler::LocalTime OlCrashHandler::toLocalTime(std::int64_t unixSeconds, std::int64_t utcOffsetSeconds)
{
    const std::int64_t local = unixSeconds + utcOffsetSeconds;
    // Rounding down keeps secondOfDay within 0 to 86399 before 1970 too: local -1 is day -1,
    // second 86399, so 23:59:59 on 1969-12-31.
    const std::int64_t days = floorDiv(local, 86400);
    const std::int64_t secondOfDay = local - days * 86400;
    LocalTime time{};
    civilFromDays(days, time.year, time.month, time.day);
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
    return time;
}

bool OlCrashHandler::makeDumpFileName(char* buffer, std::size_t size, const char* folder, const char* executableName,
                                      const LocalTime& time, const char* userPart, bool developer)
{
    CrashText text(buffer, size);
    std::size_t stemLength = crash::textLength(executableName);
    // Cuts at the last dot only, so "tool.v2.bin" keeps "tool.v2"; a name without a dot stays
    // whole.
    for (std::size_t i = stemLength; i > 0; --i) {
        if (executableName[i - 1] == '.') {
            stemLength = i - 1;
            break;
        }
    }
    // For example "/tmp/crash/game-20241125_174839-bob.dmp". The extension must match the one
    // makeDumpPath hands to pruneDumps, or old dumps would not be found.
    const bool ok = text.append(folder) && text.append("/") && text.append(executableName, stemLength) &&
                    text.append("-") && text.appendDecimal(time.year, 4) && text.appendDecimal(time.month, 2) &&
                    text.appendDecimal(time.day, 2) && text.append("_") && text.appendDecimal(time.hour, 2) &&
                    text.appendDecimal(time.minute, 2) && text.appendDecimal(time.second, 2) && text.append("-") &&
                    text.append(userPart) && text.append(developer ? ".dmp" : ".dat");
    if (!ok) {
        text.truncate(0);
    }
    return ok;
}

} // namespace orlet
