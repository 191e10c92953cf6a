#pragma once
// The shrine minigame's data texts and small shared helpers: the slip table
// ("おみくじデータ.txt") and the result-script table ("おみくじ運勢対応.txt"),
// both TAB-separated UTF-8 lines from the packs; the time-of-day word of the
// background; UI texts with defaults and the "<price>" substitution.
//
// The texts are outside data: every field is kept as bytes and never
// interpreted here, so malformed text can only yield odd keys, never a
// fault.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mirel::app::krkrz {

inline constexpr const char* kSlipDataFile = "おみくじデータ.txt";
inline constexpr const char* kResultDataFile = "おみくじ運勢対応.txt";

struct FortuneSlip {
    std::string value; // decimal text; the drawn slips' values are added up
    std::string text;  // UISTRING label, or the text itself without a row
    std::string extra; // optional fifth field, kept and not used
};

using SlipTable = std::unordered_map<std::string, std::vector<FortuneSlip>>;
// time-of-day word -> fortune word -> script numbers as text.
using ResultTable = std::unordered_map<std::string, std::unordered_map<std::string, std::vector<std::string>>>;

// The fields of `text` at every `separator`; empty fields are kept and the
// text after the last separator is the last field.
std::vector<std::string> splitFields(std::string_view text, char separator);
// The non-empty lines of `text` at its line feeds.
std::vector<std::string> splitNonEmptyLines(std::string_view text);

// Each line of four fields or more appends a slip to its group key
// (field 1); shorter lines are skipped.
void parseSlipLines(const std::vector<std::string>& lines, SlipTable& table);
// Each line of three fields or more appends its script number (field 1)
// under its time word (field 0, "通常" when empty) and fortune word.
void parseResultLines(const std::vector<std::string>& lines, ResultTable& table);

// The word of the time-of-day table for a local hour 0 to 23.
const char* timeOfDayWord(std::int32_t hour);
// The local hour of a UTC time in ms since 1970, less a bias in minutes
// (UTC = local + bias).
std::int32_t localHour(std::int64_t utcMilliseconds, std::int32_t biasMinutes);
// The local hour now: the engine's UTC clock less the standard bias.
std::int32_t currentLocalHour();
// "oMerrow神社(<variant>)-(<word>)", cut to 31 bytes.
std::string formatBackgroundName(const std::string& variant, const std::string& word);

// The UISTRING row's text of `label`, else `fallback`.
std::string shrineUiText(const char* label, const char* fallback);
// `text` with its first "<price>" replaced by `number` in decimal.
std::string replacePriceTag(const std::string& text, std::int32_t number);

} // namespace mirel::app::krkrz
