// dvtool gamedata: the game-progress code on its own, without a running game
// or resident tables (so no scenario title is looked up).
#include <cstdint>
#include <cstdio>
#include <string>

#include "Command.h"
#include "game/app/gamedata/ScenarioName.h"
#include "gamedata_config_commands.h"
#include "gamedata_product_commands.h"
#include "gamedata_seeend_commands.h"

namespace dvtool {
namespace {

// Picks a handler by the first word after "gamedata": "name" is dealt with here, and the other
// subcommands go to functions from the included headers, which get the arguments without the
// subcommand's own name. The handler is declared ahead because kGamedata holds it, while its body
// hands kGamedata to usageError.
int runGamedata(const Arguments& args);

const Command kGamedata{"gamedata", "name NAME | config-defaults | autosave-defaults | slots",
                        "name: parses a scenario file name with route, day and index preset to -1 and prints "
                        "\"<true|false> route=R day=D index=I\"; config-defaults, autosave-defaults: print the JSON "
                        "of fresh user (autosave) settings with sorted keys; slots: prints the companion slots of "
                        "the numbers 0 to 9 and the weapon slots of 0 to 17",
                        runGamedata};
const RegisterCommand kRegisterGamedata(kGamedata);

int runName(const std::string& name)
{
    std::string title;
    // The presets make a number that the parser leaves untouched print as -1.
    std::int32_t route = -1;
    std::int32_t day = -1;
    std::int32_t index = -1;
    const bool parsed = mirel::app::gamedata::parseScenarioName(name, title, route, day, index);
    std::printf("%s route=%d day=%d index=%d\n", parsed ? "true" : "false", route, day, index);
    // A name that does not parse is a result, not an error: it prints "false" and still exits with
    // kExitOk.
    return kExitOk;
}

int runGamedata(const Arguments& args)
{
    if (args.size() == 2 && args[0] == "name") {
        return runName(args[1]);
    }
    // Extra words are passed on, not refused here: "slots x" reaches runGamedataSlots with "x",
    // which prints its own usage line.
    if (!args.empty() && args[0] == "config-defaults") {
        return runGamedataConfigDefaults(Arguments(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == "autosave-defaults") {
        return runGamedataAutosaveDefaults(Arguments(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == "slots") {
        return runGamedataSlots(Arguments(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == "seeend") {
        return runGamedataSeeend(Arguments(args.begin() + 1, args.end()));
    }
    return usageError(kGamedata);
}

} // namespace
} // namespace dvtool
