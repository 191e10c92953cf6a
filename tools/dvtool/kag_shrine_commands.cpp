// dvtool kag shrine background UTC: the shrine background name at that UTC
// time in the process's time zone (TZ), on one line.
// dvtool kag shrine timeword HOUR...: the time-of-day word of each local
// hour, on one line.
// dvtool kag shrine digits AMOUNT...: "digits N yen X" per amount: how many
// digits the money display shows and where the yen sign stands.
// dvtool kag shrine easetime POWER ELAPSED DURATION: the eased time ("%g").
#include "kag_shrine_commands.h"

#include <climits>
#include <cstdio>
#include <string>

#include "NumberArgs.h"
#include "dravel/fw/time/Time.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/tags/KagShrineData.h"
#include "game/app/krkrz/tags/PocketMoney.h"

namespace dvtool {
namespace {

using dravel::fw::time::Time;
namespace krkrz = mirel::app::krkrz;

int printBackground(const std::string& text)
{
    std::int64_t utc = 0;
    if (!parseUtcText(text, utc)) {
        return kExitUsage;
    }
    Time::setWallClock([utc] { return utc; });
    const std::string name = krkrz::formatBackgroundName("pelora", krkrz::timeOfDayWord(krkrz::currentLocalHour()));
    Time::setWallClock(nullptr);
    std::printf("%s\n", name.c_str());
    return kExitOk;
}

int printTimeWords(const Arguments& args)
{
    std::string line;
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::int32_t hour = 0;
        if (!parseInt32(args[i], 0, 23, hour)) {
            return kExitUsage;
        }
        line += (line.empty() ? "" : " ") + std::string(krkrz::timeOfDayWord(hour));
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int printDigits(const Arguments& args)
{
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::int32_t amount = 0;
        if (!parseInt32(args[i], INT32_MIN, INT32_MAX, amount)) {
            return kExitUsage;
        }
        const krkrz::PocketMoney::Digits digits = krkrz::PocketMoney::splitDigits(amount);
        std::printf("digits %d yen %d\n", digits.shown, krkrz::PocketMoney::yenLeft(digits.shown));
    }
    return kExitOk;
}

int printEaseTime(const Arguments& args)
{
    float power = 0.0f;
    std::int32_t elapsed = 0;
    float duration = 0.0f;
    if (args.size() != 5 || !parseFloat(args[2], power) || !parseInt32(args[3], 0, INT32_MAX, elapsed) ||
        !parseFloat(args[4], duration)) {
        return kExitUsage;
    }
    std::printf("%g\n", krkrz::KagEasing::easeTime(power, static_cast<std::uint32_t>(elapsed), duration));
    return kExitOk;
}

} // namespace

bool parseUtcText(std::string_view text, std::int64_t& milliseconds)
{
    if (text.size() != 20 || text.back() != 'Z') {
        return false;
    }
    const std::string copy(text);
    Time time;
    int consumed = 0;
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &time.year, &time.month, &time.day, &time.hour,
                    &time.minute, &time.second, &consumed) != 6 ||
        consumed != 20) {
        return false;
    }
    const Time asked = time;
    time.year -= 1900;
    time.month -= 1;
    time.milliseconds = 0;
    time.zone = 0;
    // A date the calendar moved was not one.
    if (asked.year < 1970 || !time.updateEpoch() || time.year != asked.year - 1900 || time.month != asked.month - 1 ||
        time.day != asked.day || time.hour != asked.hour || time.minute != asked.minute ||
        time.second != asked.second) {
        return false;
    }
    milliseconds = time.epoch;
    return true;
}

std::optional<int> runKagShrineCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "shrine") {
        return std::nullopt;
    }
    if (args.size() == 3 && args[1] == "background") {
        return printBackground(args[2]);
    }
    if (args.size() >= 3 && args[1] == "timeword") {
        return printTimeWords(args);
    }
    if (args.size() >= 3 && args[1] == "digits") {
        return printDigits(args);
    }
    if (args.size() >= 2 && args[1] == "easetime") {
        return printEaseTime(args);
    }
    return kExitUsage;
}

} // namespace dvtool
