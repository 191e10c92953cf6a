#pragma once
// dvtool kag's script commands (parse, registry, compile), kept apart from
// the stage commands of kag_commands.cpp.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the script command that `args` names; nullopt when it names none.
std::optional<int> runKagScriptCommand(const Arguments& args);

} // namespace dvtool
