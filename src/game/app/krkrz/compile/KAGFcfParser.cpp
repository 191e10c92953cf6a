// The flow file format: a header line, then one node per line, fields split
// at ';' (empties dropped) and the second field split at apostrophes into
// sub-fields at exact positions.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "game/app/util/DebugAssert.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/ScenarioName.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/base/KAGLog.h"

namespace mirel::app::krkrz {
namespace {

constexpr const char* kFcfLogSource = "KAGFcfParser";
constexpr std::int32_t kWarn = 300;
constexpr std::string_view kSearchWord = "/search";

using FlagEntry = KAGFcf::FlagEntry;
using Node = KAGFcf::Node;
using Parts = std::vector<std::string>;

// `atoi` of a part that may be missing.
std::int32_t numberAt(const Parts& parts, std::size_t index)
{
    // A missing part and one that doesn't start with a number both read as 0, so callers can't
    // tell them apart.
    return index < parts.size() ? std::atoi(parts[index].c_str()) : 0;
}

std::string textAt(const Parts& parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : std::string();
}

// Every part between the delimiters, empty ones included.
Parts splitKeepEmpty(std::string_view text, char delimiter)
{
    // At least one part comes back even for empty text, so callers may read element 0 unchecked.
    // Keeping empties holds the fixed positions: "a''b" gives "a", "" and "b".
    Parts parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(delimiter, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// A count read from the data, limited to the parts that follow it.
std::size_t countWithin(std::int32_t count, std::size_t available)
{
    // The sign is tested before the cast, because a negative count would turn into a huge unsigned
    // one. A count of 5 with 2 parts available gives 2.
    return count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), available);
}

FlagEntry parseCondition(std::string_view text)
{
    const Parts parts = gamedata::splitStringNonEmpty(text, '/');
    // The order is name, operation, value: "flag/2/10" gives op 2 and value 10.
    return {textAt(parts, 0), numberAt(parts, 1), numberAt(parts, 2)};
}

// An effect writes the amount before the operation.
FlagEntry parseEffect(std::string_view text)
{
    const Parts parts = gamedata::splitStringNonEmpty(text, '/');
    return {textAt(parts, 0), numberAt(parts, 2), numberAt(parts, 1)};
}

KAGFcf::Branch parseBranch(std::string_view text)
{
    // The layout is count, that many conditions, mode, target. "2:a/1/3:b/0/1:2:15" gives
    // conditions on a and b, mode 2 and target 15. When the count had to be limited, no parts are
    // left over and mode and target both read as 0.
    const Parts parts = gamedata::splitStringNonEmpty(text, ':');
    KAGFcf::Branch branch;
    const std::size_t count = countWithin(numberAt(parts, 0), parts.empty() ? 0 : parts.size() - 1);
    for (std::size_t i = 1; i <= count; ++i) {
        branch.conditions.push_back(parseCondition(parts[i]));
    }
    branch.mode = numberAt(parts, count + 1);
    branch.target = numberAt(parts, count + 2);
    return branch;
}

// A later effect on a flag already in the node's list is kept without its
// name, so that it changes nothing.
void parseSceneEffects(std::string_view text, Node& node)
{
    if (text == "0") {
        return;
    }
    const Parts parts = gamedata::splitStringNonEmpty(text, ':');
    const std::size_t count = countWithin(numberAt(parts, 0), parts.empty() ? 0 : parts.size() - 1);
    for (std::size_t i = 1; i <= count; ++i) {
        FlagEntry effect = parseEffect(parts[i]);
        // The first entry keeps its name, so a third effect on the same flag is caught too.
        // "2:a/5/1:a/3/1" stores a with value 5, then a nameless entry with value 3. Scene nodes
        // leave effectstarts empty; their effects belong to the node as a whole.
        for (const FlagEntry& earlier : node.effects) {
            if (earlier.name == effect.name) {
                effect.name.clear();
                break;
            }
        }
        node.effects.push_back(std::move(effect));
    }
}

// The text of a SCENE or SELECTER name: a label of the script text gives
// the row's text and keeps the label.
void lookUpName(const std::string& written, Node& node)
{
    // The written text is the fallback: without resident data or a matching row it stays as the
    // name, and the label stays empty.
    node.name = written;
    gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance();
    if (resident == nullptr) {
        return;
    }
    const gamedata::ResidentEpk::ScriptTextRow row = resident->packs().scenarioText1.findByLabel(written);
    if (row) {
        const char* text = row->text();
        node.label = written;
        node.name = text != nullptr ? text : "";
    }
}

bool parseScene(const Parts& sub, Node& node)
{
    // Sub-field 10 is the name, 11 the branch count, the branches start at 12 and the effects
    // follow the last branch. With no branches that needs 13 sub-fields; with 2 it needs 15, the
    // effects being at 14.
    if (sub.size() < 13) {
        return false;
    }
    // A negative count is raised to 0, since it would wrap in the unsigned index sums below.
    const std::int32_t count = std::max(std::atoi(sub[11].c_str()), 0);
    if (sub.size() < 13 + static_cast<std::size_t>(count)) {
        return false;
    }
    lookUpName(sub[10], node);
    for (std::int32_t i = 0; i < count; ++i) {
        node.branches.push_back(parseBranch(sub[12 + static_cast<std::size_t>(i)]));
    }
    parseSceneEffects(sub[12 + static_cast<std::size_t>(count)], node);
    return true;
}

void parseOption(std::string_view field, std::int32_t target, Node& node)
{
    const Parts parts = gamedata::splitStringNonEmpty(field, ':');
    // With fewer than two parts the whole field is the text, stray colons included.
    // "!Go/search2:1:flag/5/1" ends up as text "Go", mark 1, search value 2 and one effect on flag
    // with value 5 and op 1.
    std::string text(field);
    if (parts.size() >= 2) {
        text = parts[0];
        const std::size_t count = countWithin(numberAt(parts, 1), parts.size() - 2);
        for (std::size_t i = 2; i < 2 + count; ++i) {
            node.effects.push_back(parseEffect(parts[i]));
        }
    }
    std::int32_t search = KAGFcf::kDefaultSearchValue;
    if (const std::size_t at = text.find(kSearchWord); at != std::string::npos) {
        // The number has to be read before the resize cuts it off. "/search" with no number after
        // it gives 0, not the default.
        search = std::atoi(text.c_str() + at + kSearchWord.size());
        text.resize(at);
    }
    std::int32_t mark = 0;
    if (!text.empty() && text[0] == '!') {
        text.erase(0, 1);
        mark = 1;
    }
    // The four option lists and effectstarts each grow by one per option, so that one index serves
    // them all.
    node.options.push_back(std::move(text));
    node.targets.push_back(target);
    node.optionmarks.push_back(mark);
    node.searchvalues.push_back(search);
    // The end of this option's effects is the start of the next one's. Two effects on the first
    // option and none on the second give 0, 2, 2.
    node.effectstarts.push_back(static_cast<std::int32_t>(node.effects.size()));
}

// A count of 1 to 6 must have all its options; any other count reads no
// more options than the line has, and never more than the menus show.
bool parseSelecter(const Parts& sub, Node& node)
{
    if (sub.size() < 12) {
        return false;
    }
    const std::int32_t count = std::atoi(sub[11].c_str());
    // An option takes three sub-fields from 12 on: the target, one that isn't read, and the text.
    // The division drops an incomplete last group, so 18 sub-fields hold 2 options and 17 hold 1.
    const std::size_t present = (sub.size() - 12) / 3;
    std::size_t options = 0;
    if (count >= 1 && count <= KAGFcf::kMaxOptions) {
        options = static_cast<std::size_t>(count);
        if (options > present) {
            return false;
        }
    } else if (count > KAGFcf::kMaxOptions) {
        options = std::min(present, static_cast<std::size_t>(KAGFcf::kMaxOptions));
    }
    std::string written = sub[10];
    // The plus sign is taken off before the look-up, so the label is searched for without it.
    if (!written.empty() && written[0] == '+') {
        written.erase(0, 1);
        node.plus = 1;
    }
    lookUpName(written, node);
    node.effectstarts.push_back(0);
    for (std::size_t j = 0; j < options; ++j) {
        parseOption(sub[14 + 3 * j], std::atoi(sub[12 + 3 * j].c_str()), node);
    }
    return true;
}

// False when the line lacks sub-fields its kind reads.
bool parseNodeBody(const std::string& kind, const Parts& sub, Node& node)
{
    if (kind == "SCENE") {
        node.kind = KAGFcf::kScene;
        return parseScene(sub, node);
    }
    if (kind == "SELECTER") {
        node.kind = KAGFcf::kSelecter;
        return parseSelecter(sub, node);
    }
    if (kind == "OUTERLABEL") {
        node.kind = KAGFcf::kOuterLabel;
        if (sub.size() < 12) {
            return false;
        }
        node.name = sub[10];
        node.outertarget = std::atoi(sub[11].c_str());
        return true;
    }
    if (kind == "OPTION") {
        node.kind = KAGFcf::kOption;
        if (sub.size() < 11) {
            return false;
        }
        node.optiontext = sub[10];
        return true;
    }
    // An unknown kind is still stored, with only its id and kind set, and needs no further
    // sub-fields.
    node.kind = KAGFcf::kOther;
    return true;
}

void warnLacking(const char* fileName, std::size_t lineNumber)
{
    char message[512];
    std::snprintf(message, sizeof message, "%s:%zu: node line lacks fields", fileName != nullptr ? fileName : "",
                  lineNumber);
    kagLog(kWarn, kFcfLogSource, __LINE__, message);
}

} // namespace

KAGFcf::Node& KAGFcf::getNode(std::int32_t id)
{
    const auto found = nodes_.find(id);
    if (found != nodes_.end()) {
        return found->second;
    }
    debug::DebugAssert::assertFailed(kFcfLogSource, 186, "false");
    // The stored node keeps its default id of -1 although its key is `id`. From then on hasNode
    // reports it, a further getNode finds it without asserting, and addNode refuses that id.
    return nodes_[id];
}

bool KAGFcf::addNode(Node node)
{
    // The id is copied first, because `node` is moved from in the call below.
    const std::int32_t id = node.id;
    return nodes_.try_emplace(id, std::move(node)).second;
}

std::shared_ptr<KAGFcf> KAGFcfParser::parse(std::string_view text, const char* fileName)
{
    auto fcf = std::make_shared<KAGFcf>();
    std::size_t start = text.find('\n');
    std::size_t lineNumber = 1;
    // The header line is skipped whatever it holds; a last stretch after the
    // final line feed is no line.
    while (start != std::string_view::npos && start + 1 < text.size()) {
        ++start;
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        start = end;

        const Parts fields = gamedata::splitStringNonEmpty(line, ';');
        // The end marker may stand alone, without an id field.
        if (!fields.empty() && splitKeepEmpty(fields.size() >= 2 ? fields[1] : fields[0], '\'')[0] == "ROUTE") {
            break;
        }
        // Blank lines end up here too and are reported.
        if (fields.size() < 2) {
            warnLacking(fileName, lineNumber);
            continue;
        }
        const Parts sub = splitKeepEmpty(fields[1], '\'');
        Node node;
        node.id = std::atoi(fields[0].c_str());
        // The first stored node with an id wins and later ones are dropped without a warning. A
        // rejected line stores nothing, so a later line may still supply its id.
        if (fcf->hasNode(node.id)) {
            continue;
        }
        if (!parseNodeBody(sub[0], sub, node)) {
            warnLacking(fileName, lineNumber);
            continue;
        }
        fcf->addNode(std::move(node));
    }
    return fcf;
}

void KAGFcfParser::parseDayAndIndex(std::string_view name, std::int32_t& day, std::int32_t& index)
{
    std::tie(day, index) = gamedata::parseDayTitle(name);
}

bool KAGFcfParser::parseScenarioName(std::string_view name, std::string& title, std::int32_t& route, std::int32_t& day,
                                     std::int32_t& index)
{
    return gamedata::parseScenarioName(name, title, route, day, index);
}

std::string getChapterName(std::string_view name)
{
    // Only the last dash counts: "abc-1-02" gives "abc-1".
    const std::size_t dash = name.rfind('-');
    return std::string(dash == std::string_view::npos ? name : name.substr(0, dash));
}

std::string makeFcfFileName(const char* name)
{
    if (name == nullptr) {
        return {};
    }
    std::string result(name);
    // The extension is looked for anywhere in the name, so "a.fcf.bak" is returned unchanged.
    if (result.find(".fcf") == std::string::npos) {
        result += ".fcf";
    }
    return result;
}

} // namespace mirel::app::krkrz
