// dvtool kag types [TAG...]: without tags, "pairs <n> distinct <n> types
// 1-122 used" (or "types 1-122 missing <t> ..." naming each unused type);
// with tags, "<tag> <type>" a line, 0 for a tag the table lacks.
// dvtool kag soundname NAME...: the sound file name of each, on one line.
#include "kag_service_commands.h"

#include <cstdio>
#include <string>

#include "game/app/krkrz/compile/KAGService.h"

namespace dvtool {
namespace {

using mirel::app::krkrz::KAGService;

constexpr int kLastCommandType = 122;

int runTypes(const Arguments& args)
{
    const KAGService& service = KAGService::instance();
    if (args.size() == 1) {
        std::string missing;
        for (int type = 1; type <= kLastCommandType; ++type) {
            if (!service.isCommandTypeUsed(static_cast<std::uint8_t>(type))) {
                missing += " " + std::to_string(type);
            }
        }
        std::printf("pairs %zu distinct %zu types 1-%d %s%s\n", KAGService::commandTypePairCount(),
                    service.commandTypeCount(), kLastCommandType, missing.empty() ? "used" : "missing",
                    missing.c_str());
        return missing.empty() ? kExitOk : kExitFailed;
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::printf("%s %d\n", args[i].c_str(), service.commandType(args[i]));
    }
    return kExitOk;
}

int runSoundName(const Arguments& args)
{
    std::string line;
    for (std::size_t i = 1; i < args.size(); ++i) {
        line += (i > 1 ? " " : "") + KAGService::makeSoundFileName(args[i]);
    }
    std::printf("%s\n", line.c_str());
    return kExitOk;
}

} // namespace

std::optional<int> runKagServiceCommand(const Arguments& args)
{
    if (!args.empty() && args[0] == "types") {
        return runTypes(args);
    }
    if (args.size() >= 2 && args[0] == "soundname") {
        return runSoundName(args);
    }
    return std::nullopt;
}

} // namespace dvtool
