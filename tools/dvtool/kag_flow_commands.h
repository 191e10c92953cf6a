#pragma once
// dvtool kag's flow-file command, kept apart from the stage and script
// commands.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the flow command that `args` names; nullopt when it names none.
std::optional<int> runKagFlowCommand(const Arguments& args);

} // namespace dvtool
