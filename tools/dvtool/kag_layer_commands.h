#pragma once
// dvtool kag's layer commands (place, mover), kept apart from the stage
// commands of kag_commands.cpp.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the layer command that `args` names; nullopt when it names none,
// kExitUsage for a wrong command line.
std::optional<int> runKagLayerCommand(const Arguments& args);

} // namespace dvtool
