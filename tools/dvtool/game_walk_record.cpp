/*
 * Writes a walk's record as prefixed text lines, reads them back from mixed output, and works out
 * which options the next walk takes. The error count is written last and read as the closing mark,
 * so output cut short is told apart from a whole record. The picks advance like a counter whose
 * last digit turns first, which covers the tree of choices as long as equal picks lead to the same
 * choices.
 */
#include "game_walk_record.h"

#include <sstream>

#include "NumberArgs.h"

namespace dvtool::walk {
namespace {

// The hex escape ends at the "w", which is no hex digit.
constexpr std::string_view kRecordPrefix = "\x1ewalk ";

} // namespace

std::string formatWalkRecord(const WalkRecord& record)
{
    const std::string walk(kRecordPrefix);
    std::string text;
    // The flow goes last because it may hold spaces: the reader takes the rest of the line for it.
    for (const WalkChoice& choice : record.choices) {
        text += walk + "choice " + std::to_string(choice.count) + " " + std::to_string(choice.picked) + " " +
                std::to_string(choice.node) + " " + choice.flow + "\n";
    }
    for (const std::string& tag : record.tags) {
        text += walk + "tag " + tag + "\n";
    }
    for (const std::int32_t ending : record.endings) {
        text += walk + "ending " + std::to_string(ending) + "\n";
    }
    text += walk + "botlines " + std::to_string(record.botLines) + "\n";
    text += walk + "errors " + std::to_string(record.errorLines) + "\n";
    return text;
}

namespace {

// One record line after its prefix; false when it cannot be read.
bool readWalkRecordLine(std::istringstream& words, WalkRecord& record, bool& closed)
{
    std::string word;
    words >> word;
    if (word == "choice") {
        WalkChoice choice;
        std::string count;
        std::string picked;
        std::string node;
        // Skips the space before the flow, so that getline starts at its first character; an empty
        // flow is accepted.
        words >> count >> picked >> node >> std::ws;
        std::getline(words, choice.flow);
        // The count must be read first, as it bounds the pick: with count 2 only 0 and 1 pass.
        if (!parseInt32(count, 1, INT32_MAX, choice.count) || !parseInt32(picked, 0, choice.count - 1, choice.picked) ||
            !parseInt32(node, INT32_MIN, INT32_MAX, choice.node)) {
            return false;
        }
        record.choices.push_back(std::move(choice));
        return true;
    }
    std::string value;
    words >> value;
    std::string rest;
    // These lines carry one value; a further word makes the record broken.
    if (words >> rest) {
        return false;
    }
    if (word == "tag") {
        if (value.empty()) {
            return false;
        }
        record.tags.insert(value);
        return true;
    }
    if (word == "ending") {
        std::int32_t ending = 0;
        if (!parseInt32(value, INT32_MIN, INT32_MAX, ending)) {
            return false;
        }
        record.endings.insert(ending);
        return true;
    }
    if (word == "botlines") {
        return parseInt32(value, 0, INT32_MAX, record.botLines);
    }
    if (word == "errors") {
        closed = true;
        return parseInt32(value, 0, INT32_MAX, record.errorLines);
    }
    return false;
}

} // namespace

WalkRecordRead parseWalkRecord(std::string_view text, WalkRecord& record)
{
    std::istringstream lines{std::string(text)};
    bool closed = false;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(kRecordPrefix)) {
            continue;
        }
        std::istringstream words(line.substr(kRecordPrefix.size()));
        // Once closed, a further record line is refused before it is read, so two records in one
        // text do not merge.
        if (closed || !readWalkRecordLine(words, record, closed)) {
            return WalkRecordRead::Broken;
        }
    }
    // Without the close, `record` still holds what the lines so far gave.
    return closed ? WalkRecordRead::Complete : WalkRecordRead::Unclosed;
}

std::optional<std::vector<std::int32_t>> nextPicks(const WalkRecord& record)
{
    // The test comes before the decrement, so the body sees size - 1 down to 0, and no choices
    // means no round. With counts 2, 3, 2 and picks 0, 2, 1 the last two are used up, and the
    // result is the single pick 1.
    for (std::size_t deepest = record.choices.size(); deepest-- > 0;) {
        const WalkChoice& choice = record.choices[deepest];
        if (choice.picked + 1 < choice.count) {
            std::vector<std::int32_t> picks;
            for (std::size_t i = 0; i < deepest; ++i) {
                picks.push_back(record.choices[i].picked);
            }
            // Choices below this one are left out: they may differ on the new branch, and a walk
            // takes option 0 past the end of its picks.
            picks.push_back(choice.picked + 1);
            return picks;
        }
    }
    return std::nullopt;
}

std::string formatPicks(const std::vector<std::int32_t>& picks)
{
    std::string text;
    for (const std::int32_t pick : picks) {
        text += (text.empty() ? "" : ",") + std::to_string(pick);
    }
    return text;
}

bool parsePicks(const std::string& text, std::vector<std::int32_t>& picks)
{
    picks.clear();
    if (text.empty()) {
        return true;
    }
    // getline yields no empty item after a final comma. With one more added, "0,1," gives 0, 1 and
    // an empty item, which goes through the number check too instead of being dropped.
    std::istringstream items(text + ",");
    for (std::string item; std::getline(items, item, ',');) {
        std::int32_t pick = 0;
        // On failure `picks` keeps the items before the bad one.
        if (!parseInt32(item, 0, INT32_MAX, pick)) {
            return false;
        }
        picks.push_back(pick);
    }
    return true;
}

} // namespace dvtool::walk
