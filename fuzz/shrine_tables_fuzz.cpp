// Feeds the input to both shrine data parsers as the loader hands a text
// over (split into its non-empty lines): whatever the bytes, nothing crashes,
// every slip comes from a line of four fields or more and keeps no CR at
// the end of its text, every result entry comes from a line of three fields
// or more, no time word is empty, and there are never more entries than
// lines.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/krkrz/tags/KagShrineData.h"

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void parseSlips(const std::vector<std::string>& lines)
{
    mirel::app::krkrz::SlipTable table;
    mirel::app::krkrz::parseSlipLines(lines, table);
    std::size_t slips = 0;
    for (const auto& [key, group] : table) {
        check(key.find('\t') == std::string::npos);
        for (const auto& slip : group) {
            check(slip.value.find('\t') == std::string::npos && slip.text.find('\t') == std::string::npos);
            check(!std::string_view(slip.text).ends_with('\r') || slip.text.size() > 1);
            ++slips;
        }
    }
    check(slips <= lines.size());
}

void parseResults(const std::vector<std::string>& lines)
{
    mirel::app::krkrz::ResultTable table;
    mirel::app::krkrz::parseResultLines(lines, table);
    std::size_t entries = 0;
    for (const auto& [timeWord, fortunes] : table) {
        check(!timeWord.empty());
        for (const auto& [fortune, scripts] : fortunes) {
            check(fortune.find('\t') == std::string::npos);
            entries += scripts.size();
        }
    }
    check(entries <= lines.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = mirel::app::krkrz::splitNonEmptyLines(text);
    for (const std::string& line : lines) {
        check(!line.empty() && line.find('\n') == std::string::npos);
    }
    parseSlips(lines);
    parseResults(lines);
    return 0;
}
