#pragma once
// The subcommands of "dvtool menu", one file each (menu_priority_commands.cpp
// and the like), registered as the top-level commands are.
#include <vector>

#include "Command.h"

namespace dvtool {

const std::vector<Command>& menuSubcommands();

struct RegisterMenuSubcommand {
    explicit RegisterMenuSubcommand(const Command& command);
};

} // namespace dvtool
