// dvtool kag shrine background UTC: the shrine background name at that UTC
// time in the process's time zone (TZ), on one line.
// dvtool kag shrine timeword HOUR...: the time-of-day word of each local
// hour, on one line.
// dvtool kag shrine digits AMOUNT...: "digits N yen X" per amount: how many
// digits the money display shows and where the yen sign stands.
// dvtool kag shrine easetime POWER ELAPSED DURATION: the eased time ("%g").
// dvtool kag shrine fortune VALUE VALUE VALUE: "SUM WORD" for three slip
// values, "-" for a sum the fortune table has no row for.
// dvtool kag shrine plaques --labels A,B,...: "offered ema01 ..." with those
// scene labels read and nothing bought.
// dvtool kag shrine plaque INDEX...: "emaNN slot S at X Y" per plaque index.
// dvtool kag shrine scene --data DIR [--seconds S] [--end]: the shrine scene
// headless (kag_shrine_scene.cpp).
#include "kag_shrine_commands.h"

#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "NumberArgs.h"
#include "kag_shrine_scene.h"
#include "dravel/fw/time/Time.h"
#include "game/app/krkrz/base/KagEasing.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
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

int printFortune(const Arguments& args)
{
    if (args.size() != 5) {
        return kExitUsage;
    }
    std::int32_t sum = 0;
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::int32_t value = 0;
        if (!parseInt32(args[i], -1000000, 1000000, value)) {
            return kExitUsage;
        }
        sum += value;
    }
    std::string word;
    for (const std::string& character : krkrz::fortuneCharsOf(sum)) {
        word += character;
    }
    std::printf("%d %s\n", sum, word.empty() ? "-" : word.c_str());
    return kExitOk;
}

int printOfferedPlaques(const Arguments& args)
{
    if (args.size() != 4 || args[2] != "--labels") {
        return kExitUsage;
    }
    krkrz::EmaMenu menu;
    std::vector<std::string> labels;
    std::string_view rest = args[3];
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        labels.emplace_back(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    }
    menu.setSceneLabels(std::move(labels));
    std::string line = "offered";
    for (std::int32_t plaque = 0; plaque < krkrz::EmaMenu::kPlaqueCount; ++plaque) {
        if (menu.isUnlocked(plaque)) {
            char name[16];
            std::snprintf(name, sizeof(name), " ema%02d", plaque + 1);
            line += name;
        }
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

int printPlaquePlaces(const Arguments& args)
{
    for (std::size_t i = 2; i < args.size(); ++i) {
        std::int32_t plaque = 0;
        if (!parseInt32(args[i], 0, krkrz::EmaMenu::kPlaqueCount - 1, plaque)) {
            return kExitUsage;
        }
        const krkrz::EmaMenu::Place place = krkrz::EmaMenu::placeOf(plaque);
        std::printf("ema%02d slot %d at %d %d\n", plaque + 1, place.slot, place.x, place.y);
    }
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
    if (args.size() >= 2 && args[1] == "fortune") {
        return printFortune(args);
    }
    if (args.size() >= 2 && args[1] == "plaques") {
        return printOfferedPlaques(args);
    }
    if (args.size() >= 3 && args[1] == "plaque") {
        return printPlaquePlaces(args);
    }
    if (args.size() >= 2 && args[1] == "scene") {
        return runKagShrineScene(args);
    }
    return kExitUsage;
}

} // namespace dvtool
