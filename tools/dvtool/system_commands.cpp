// dvtool system: the engine dialogs' texts from the command line: the error
// text of a code and number through a system string table, and the subtitle
// a movie's cue file shows at given movie times.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "WholeFile.h"
#include "dravel/fw/menu/SubtitleCues.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "dravel/fw/util/Language.h"

namespace dvtool {
namespace {

using dravel::fw::menu::SystemStrings;

int runSystem(const Arguments& args);

const Command kSystem{"system", "syserror [--table FILE] CODE NUMBER | subtitle FILE [--lang CODE] --at T1,T2,...",
                      "syserror prints the error dialog's text of CODE and NUMBER (the message, then the shown "
                      "number on its own line) from the system string table FILE (none: no rows); subtitle "
                      "prints, for each movie time, the subtitle's label and the cue text it shows",
                      runSystem};
const RegisterCommand kRegisterSystem(kSystem);

int runSysError(const Arguments& args)
{
    std::size_t next = 1;
    std::string table;
    if (args.size() == 5 && args[1] == "--table") {
        // The table loader reads relative names below the engine data path.
        table = std::filesystem::absolute(args[2]).string();
        next = 3;
    }
    std::int32_t code = 0;
    std::int32_t number = 0;
    if (args.size() != next + 2 || !parseInt32(args[next], INT32_MIN, INT32_MAX, code) ||
        !parseInt32(args[next + 1], INT32_MIN, INT32_MAX, number)) {
        return usageError(kSystem);
    }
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
    dravel::fw::menu::SubtitleCueStep step;
    std::istringstream list(times);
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

int runSystem(const Arguments& args)
{
    if (!args.empty() && args[0] == "syserror") {
        return runSysError(args);
    }
    if (!args.empty() && args[0] == "subtitle") {
        return runSubtitle(args);
    }
    return usageError(kSystem);
}

} // namespace
} // namespace dvtool
