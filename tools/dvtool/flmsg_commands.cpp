// dvtool flmsg: the Flash-style runtime's message table as the program
// holds it, for checking the compiled texts against their source.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "flcore/fl_error_message_list.h"

namespace dvtool {
namespace {

using dravel::flcore::fl_error_message;
using dravel::flcore::kFlErrorMessageList;

// Looks entries up in the compiled message table or counts over the whole of it. runFlmsg sends
// "stats" to printTableStats, which sorts each text by its first placeholder and counts equal
// texts. Any other first argument must be a number and is found by binary search, so the table has
// to stay in ascending order of id.
int runFlmsg(const Arguments& args);

const Command kFlmsg{"flmsg", "stats | ID [--escape]",
                     "prints the runtime message table's counts, or entry ID as \"ID TEXT\" (--escape writes a line "
                     "feed as \\n, so the entry stays on one line)",
                     runFlmsg};

enum class PlaceholderFamily { Plain, Numbered, Lettered };

// "%1".."%8" are numbered placeholders, "%d", "%t" and the like letter codes.
PlaceholderFamily familyOf(const std::string& text)
{
    // The first percent sign followed by a digit from 1 to 9 or a letter decides, and later ones
    // are not looked at. Others are stepped over one character at a time, so "5% of %2" and "%%1"
    // both count as Numbered. A percent sign at the very end of the text is ignored.
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at + 1)) {
        const char next = text[at + 1];
        if (next >= '1' && next <= '9') return PlaceholderFamily::Numbered;
        if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) return PlaceholderFamily::Lettered;
    }
    return PlaceholderFamily::Plain;
}

int printTableStats()
{
    std::map<PlaceholderFamily, int> families;
    std::map<std::string, int> sameText;
    for (const fl_error_message* entry : kFlErrorMessageList) {
        ++families[familyOf(entry->message)];
        ++sameText[entry->message];
    }
    // Pairs of entries that share a text.
    int duplicates = 0;
    // A text held by n entries adds n(n-1)/2: one entry adds 0, two add 1, three add 3.
    for (const auto& [text, count] : sameText) duplicates += count * (count - 1) / 2;
    std::printf("entries %zu first %d last %d numbered %d lettered %d plain %d duplicates %d\n",
                kFlErrorMessageList.size(), kFlErrorMessageList.front()->id, kFlErrorMessageList.back()->id,
                families[PlaceholderFamily::Numbered], families[PlaceholderFamily::Lettered],
                families[PlaceholderFamily::Plain], duplicates);
    return kExitOk;
}

std::string withEscapedLineFeeds(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\\') {
            // Backslashes are doubled so that a backslash followed by "n" in the text can be told
            // from an escaped line feed.
            out += "\\\\";
        } else {
            out += c;
        }
    }
    return out;
}

int runFlmsg(const Arguments& args)
{
    if (args.size() == 1 && args[0] == "stats") return printTableStats();
    const bool escape = args.size() == 2 && args[1] == "--escape";
    std::int32_t id = 0;
    // The count is tested first, so args[0] is not read when there are no arguments.
    if ((args.size() != 1 && !escape) || !parseInt32(args[0], INT32_MIN, INT32_MAX, id)) return usageError(kFlmsg);
    const auto found =
        std::lower_bound(kFlErrorMessageList.begin(), kFlErrorMessageList.end(), id,
                         [](const fl_error_message* entry, std::int32_t key) { return entry->id < key; });
    // The search stops at the first id not below the one asked for, so equality must be checked:
    // with ids 5 and 9, asking for 7 lands on 9 and prints "no entry 7".
    if (found == kFlErrorMessageList.end() || (*found)->id != id) {
        std::printf("no entry %d\n", id);
        return kExitFailed;
    }
    const std::string text = escape ? withEscapedLineFeeds((*found)->message) : (*found)->message;
    std::printf("%d %s\n", id, text.c_str());
    return kExitOk;
}

const RegisterCommand registerFlmsg(kFlmsg);

} // namespace
} // namespace dvtool
