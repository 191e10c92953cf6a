// dvtool menu backlog feed: the story's backlog from outside. Events come on
// standard input, one a line ("voice SCEN STORAGE LINE", "text SCEN KEY
// LINE"); the entries are printed oldest first as "SCEN KEY LINE VOICES",
// "-" standing for no key or no voice.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "Command.h"
#include "NumberArgs.h"
#include "game/app/fw/backlog/BacklogManager.h"

namespace dvtool {
namespace {

using mirel::app::fw::backlog::BacklogManager;

int runMenuBacklog(const Arguments& args);

const Command kMenuBacklog{"menu backlog", "feed",
                           "records voice and text events read from standard input in the story's backlog and "
                           "prints its entries oldest first",
                           runMenuBacklog};
const RegisterCommand kRegisterMenuBacklog(kMenuBacklog);

bool feedLine(BacklogManager& backlog, const std::string& line)
{
    std::istringstream words(line);
    std::string kind;
    std::string scenario;
    std::string name;
    std::string number;
    std::string extra;
    std::int32_t at = 0;
    if (!(words >> kind >> scenario >> name >> number) || (words >> extra) ||
        !parseInt32(number, INT32_MIN, INT32_MAX, at)) {
        return false;
    }
    if (kind == "voice") {
        backlog.addVoice(scenario, name, at);
    } else if (kind == "text") {
        backlog.addText(scenario, name, std::string(), at);
    } else {
        return false;
    }
    return true;
}

int runMenuBacklog(const Arguments& args)
{
    if (args.size() != 1 || args[0] != "feed") {
        return usageError(kMenuBacklog);
    }
    BacklogManager backlog;
    std::string line;
    for (std::int32_t number = 1; std::getline(std::cin, line); ++number) {
        if (line.empty()) {
            continue;
        }
        if (!feedLine(backlog, line)) {
            return failure("line " + std::to_string(number) + " is not an event: " + line);
        }
    }
    for (std::size_t index = 0; index < backlog.entryCount(); ++index) {
        const BacklogManager::Entry& entry = backlog.entry(index);
        std::string voices;
        for (const std::string& voice : entry.voices) {
            voices += (voices.empty() ? "" : ",") + voice;
        }
        std::printf("%s %s %d %s\n", entry.scenario.c_str(), entry.textKey.empty() ? "-" : entry.textKey.c_str(),
                    static_cast<int>(entry.line), voices.empty() ? "-" : voices.c_str());
    }
    return kExitOk;
}

} // namespace
} // namespace dvtool
