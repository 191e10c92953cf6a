#pragma once
// dvtool kag's commands about the Kag module itself (the scenario clock),
// kept apart from the stage and script commands.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the module command that `args` names; nullopt when it names none,
// kExitUsage for wrong arguments.
std::optional<int> runKagModuleCommand(const Arguments& args);

} // namespace dvtool
