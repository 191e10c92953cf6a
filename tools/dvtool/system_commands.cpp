// dvtool system: the engine dialogs' texts from the command line: the error
// text of a code and number through a system string table, and the subtitle
// a movie's cue file shows at given movie times; and the persistent user id
// the standby makes from a discovery answer.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "WholeFile.h"
#include "dravel/fw/menu/SubtitleCues.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/util/Language.h"
#include "fw/frame/standby/StandbyUserId.h"

namespace dvtool {
namespace {

using dravel::fw::menu::SystemStrings;

// Parses the arguments of three small subcommands, hands them to the engine's own helpers and
// prints the results. runSystem chooses the handler by the first word and passes the whole list
// on, so a handler's own arguments start at index 1. It is declared ahead because kSystem needs
// its address, while the handlers need kSystem to report wrong usage.
int runSystem(const Arguments& args);

const Command kSystem{"system",
                      "syserror [--table FILE] CODE NUMBER | subtitle FILE [--lang CODE] --at T1,T2,... | "
                      "uid --answer TEXT --time SECONDS",
                      "syserror prints the error dialog's text of CODE and NUMBER (the message, then the shown "
                      "number on its own line) from the system string table FILE (none: no rows); subtitle "
                      "prints, for each movie time, the subtitle's label and the cue text it shows; uid makes the "
                      "user id of a discovery answer at a time and prints the time it holds and its bit 62",
                      runSystem};
// Stays below kSystem, since objects in one source file are constructed in order of definition and
// this one is given kSystem.
const RegisterCommand kRegisterSystem(kSystem);

int runSysError(const Arguments& args)
{
    // Index of CODE: 1 for "syserror 5 7", 3 for "syserror --table F 5 7".
    std::size_t next = 1;
    std::string table;
    if (args.size() == 5 && args[1] == "--table") {
        // The table loader reads relative names below the engine data path.
        table = std::filesystem::absolute(args[2]).string();
        next = 3;
    }
    std::int32_t code = 0;
    std::int32_t number = 0;
    // The count is tested first, so neither index can run past the end of args when words are
    // missing.
    if (args.size() != next + 2 || !parseInt32(args[next], INT32_MIN, INT32_MAX, code) ||
        !parseInt32(args[next + 1], INT32_MIN, INT32_MAX, number)) {
        return usageError(kSystem);
    }
    // The table is reached through static calls, so it is emptied first: without --table the
    // lookup must find no rows.
    SystemStrings::release();
    if (!table.empty() && !SystemStrings::loadFile(table)) {
        return failure("cannot read the table " + table);
    }
    std::printf("%s\n", SystemStrings::errorText(code, number).c_str());
    SystemStrings::release();
    return kExitOk;
}

int runSubtitle(const Arguments& args)
{
    std::string language = "jp";
    std::string times;
    // Pairs start after FILE. An option without its value, as in "subtitle F --at", ends the loop
    // unread and fails the even-count test below.
    for (std::size_t i = 2; i + 1 < args.size(); i += 2) {
        if (args[i] == "--lang") {
            language = args[i + 1];
        } else if (args[i] == "--at") {
            times = args[i + 1];
        } else {
            return usageError(kSystem);
        }
    }
    if (args.size() < 2 || args.size() % 2 != 0 || times.empty()) {
        return usageError(kSystem);
    }
    const auto bytes = readWholeFile(args[1]);
    if (!bytes) {
        return failure("cannot read " + args[1]);
    }
    const auto cues = dravel::fw::menu::parseSubtitleCues(*bytes, dravel::fw::findLanguageIndex(language.c_str()));
    if (!cues) {
        return failure("no cues in " + args[1]);
    }
    // One object takes all the times in the order given, so whatever it keeps from one time is
    // there for the next.
    dravel::fw::menu::SubtitleCueStep step;
    std::istringstream list(times);
    // A trailing comma adds no item, while "1,,2" yields an empty one for parseFloat. Each time is
    // parsed only when it is reached.
    for (std::string item; std::getline(list, item, ',');) {
        float time = 0.0f;
        if (!parseFloat(item, time)) {
            return usageError(kSystem);
        }
        const dravel::fw::menu::SubtitleFrame frame = step.step(*cues, time);
        // The text shows only while the label does.
        const bool shown = frame.label != "off" && !frame.text.empty();
        std::printf("%s%s%s\n", frame.label.c_str(), shown ? " " : "", shown ? frame.text.c_str() : "");
    }
    return kExitOk;
}

int runUid(const Arguments& args)
{
    std::string answer;
    std::string time;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--answer") {
            answer = args[i + 1];
        } else if (args[i] == "--time") {
            time = args[i + 1];
        } else {
            return usageError(kSystem);
        }
    }
    // The id keeps 42 bits of the time beside the forced bit.
    constexpr long long kLargestTime = (1LL << 42) - 1;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise look like a bad time.
    errno = 0;
    const long long seconds = std::strtoll(time.c_str(), &end, 10);
    // Complete pairs after "uid" make an odd count, so an even one means an option lacks its
    // value. The empty test is needed because strtoll reads no digits from "" and leaves end on
    // the terminator, which would pass as time 0.
    if (args.size() % 2 == 0 || time.empty() || *end != '\0' || errno != 0 || seconds < 0 || seconds > kLargestTime) {
        return usageError(kSystem);
    }
    namespace standby = dravel::fw::frame::standby;
    const std::uint64_t id = standby::makeUserId(answer, seconds);
    std::printf("time %lld bit62 %d\n", static_cast<long long>(standby::userIdTime(id)),
                static_cast<int>((id >> 62) & 1));
    return kExitOk;
}

int runSystem(const Arguments& args)
{
    if (!args.empty() && args[0] == "syserror") {
        return runSysError(args);
    }
    if (!args.empty() && args[0] == "subtitle") {
        return runSubtitle(args);
    }
    if (!args.empty() && args[0] == "uid") {
        return runUid(args);
    }
    return usageError(kSystem);
}

} // namespace
} // namespace dvtool
