/*
 * Parses the shrine's tab-separated lines into the slip and result tables, and supplies the text
 * and clock helpers that go with them. Both parsers take lines already split, as
 * splitNonEmptyLines gives them, skip those with too few fields and append to the table passed in,
 * so several texts can fill one table. An hour from localHour becomes a word through
 * timeOfDayWord. The functions share no state.
 */
#include "game/app/krkrz/tags/KagShrineData.h"

#include <cstdio>

#include "dravel/fw/time/Time.h"
#include "game/app/gamedata/GameDataUtil.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kNormalTimeWord = "通常";
// A 32-byte buffer with its terminator.
constexpr std::size_t kBackgroundNameBytes = 31;
constexpr std::int64_t kMillisecondsPerHour = 3600 * 1000;
constexpr std::int64_t kMillisecondsPerDay = 24 * kMillisecondsPerHour;

// Lines are split at the newline only, so with CRLF text the last field still ends in a carriage
// return, which would spoil a key or text.
void dropTrailingCarriageReturn(std::string& field)
{
    if (!field.empty() && field.back() == '\r') {
        field.pop_back();
    }
}

} // namespace

// Empty fields are kept, so that positions stay fixed: two separators in a row give an empty field
// between them, and empty text gives one empty field.
std::vector<std::string> splitFields(std::string_view text, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            fields.emplace_back(text.substr(start));
            return fields;
        }
        fields.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> splitNonEmptyLines(std::string_view text)
{
    std::vector<std::string> lines;
    for (std::string& line : splitFields(text, '\n')) {
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Field 1 is the group key that pickSlipTexts looks up; field 0 is ignored.
void parseSlipLines(const std::vector<std::string>& lines, SlipTable& table)
{
    for (const std::string& line : lines) {
        std::vector<std::string> fields = splitFields(line, '\t');
        if (fields.size() < 4) {
            continue;
        }
        dropTrailingCarriageReturn(fields[3]);
        FortuneSlip slip{fields[2], fields[3], {}};
        // The fifth field is optional, so either field 3 or field 4 can be the one ending the
        // line.
        if (fields.size() > 4) {
            dropTrailingCarriageReturn(fields[4]);
            slip.extra = fields[4];
        }
        table[fields[1]].push_back(std::move(slip));
    }
}

void parseResultLines(const std::vector<std::string>& lines, ResultTable& table)
{
    for (const std::string& line : lines) {
        std::vector<std::string> fields = splitFields(line, '\t');
        if (fields.size() < 3) {
            continue;
        }
        dropTrailingCarriageReturn(fields[2]);
        const std::string& timeWord = fields[0].empty() ? std::string(kNormalTimeWord) : fields[0];
        // The line 朝, 7, 吉 adds "7" under 朝 and then 吉: the last field is the inner key and the
        // middle one the value.
        table[timeWord][fields[2]].push_back(fields[1]);
    }
}

const char* timeOfDayWord(std::int32_t hour)
{
    struct Row {
        std::int32_t below;
        const char* word;
    };
    // Rows must stay in rising order, as the first limit above the hour wins: 7 is not below 7 and
    // gives 朝. 夜 appears twice because it spans midnight.
    static constexpr Row kRows[] = {{4, "夜"}, {7, "早朝"}, {10, "朝"}, {16, "昼"}, {19, "夕"}, {24, "夜"}};
    for (const Row& row : kRows) {
        if (hour < row.below) {
            return row.word;
        }
    }
    return kRows[0].word;
}

std::int32_t localHour(std::int64_t utcMilliseconds, std::int32_t biasMinutes)
{
    // The bias is subtracted, so -540 minutes adds nine hours: 20:00 UTC becomes hour 5.
    const std::int64_t local = utcMilliseconds - static_cast<std::int64_t>(biasMinutes) * 60 * 1000;
    // The second modulo keeps times before the epoch within 0 to 23 hours.
    const std::int64_t inDay = ((local % kMillisecondsPerDay) + kMillisecondsPerDay) % kMillisecondsPerDay;
    return static_cast<std::int32_t>(inDay / kMillisecondsPerHour);
}

std::int32_t currentLocalHour()
{
    using dravel::fw::time::Time;
    Time now;
    Time::getCurrentUtc(now);
    return localHour(now.epoch, Time::getStandardTimeZoneBias(now.epoch));
}

std::string formatBackgroundName(const std::string& variant, const std::string& word)
{
    std::string name = "oMerrow神社(" + variant + ")-(" + word + ")";
    // The limit counts bytes, not characters. In UTF-8 the fixed parts take 18, which leaves 13
    // for `variant` and `word` together.
    if (name.size() > kBackgroundNameBytes) {
        name.resize(kBackgroundNameBytes);
    }
    return name;
}

std::string shrineUiText(const char* label, const char* fallback)
{
    const auto row = gamedata::GameDataUtil::findUistring(label);
    // A row without a string counts as no row. `fallback` must not be null, since it becomes a
    // std::string.
    if (row != nullptr && row->string() != nullptr) {
        return row->string();
    }
    return fallback;
}

std::string replacePriceTag(const std::string& text, std::int32_t number)
{
    static constexpr std::string_view kPriceTag = "<price>";
    const std::size_t at = text.find(kPriceTag);
    if (at == std::string::npos) {
        return text;
    }
    std::string result = text;
    // Only the first tag is replaced: <price>円を失った…… with 1600 becomes 1600円を失った……
    result.replace(at, kPriceTag.size(), std::to_string(number));
    return result;
}

} // namespace mirel::app::krkrz
