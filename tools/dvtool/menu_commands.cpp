// dvtool menu: the game menus' tables, one subcommand a table.
#include <cstdio>
#include <vector>

#include "Command.h"
#include "MenuSubcommand.h"

namespace dvtool {

namespace {

// The list is built on the first call, so a RegisterMenuSubcommand object at namespace scope in
// another file can add to it in whatever order the files' statics are initialised.
std::vector<Command>& menuSubcommandList()
{
    static std::vector<Command> list;
    return list;
}

} // namespace

const std::vector<Command>& menuSubcommands()
{
    return menuSubcommandList();
}

RegisterMenuSubcommand::RegisterMenuSubcommand(const Command& command)
{
    menuSubcommandList().push_back(command);
}

namespace {

int runMenu(const Arguments& args);

const Command kMenu{"menu", "SUBCOMMAND ARGS...", "the game menus' tables: dvtool menu SUBCOMMAND (see below)",
                    runMenu};
const RegisterCommand kRegisterMenu(kMenu);

// main tries two-word names first, so "menu sliderround" goes straight to its own command and this
// runs for what is left. The first subcommand of that name gets the words after it.
int runMenu(const Arguments& args)
{
    if (!args.empty()) {
        for (const Command& sub : menuSubcommands()) {
            if (args[0] == sub.name) {
                return sub.run(Arguments(args.begin() + 1, args.end()));
            }
        }
    }
    for (const Command& sub : menuSubcommands()) {
        std::fprintf(stderr, "usage: dvtool menu %s %s\n    %s\n", sub.name, sub.usage, sub.summary);
    }
    return kExitUsage;
}

} // namespace
} // namespace dvtool
