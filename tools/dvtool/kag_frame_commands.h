#pragma once
// dvtool kag's frame commands (layer-frames, falldown), kept apart from the
// stage commands of kag_commands.cpp.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the frame command that `args` names; nullopt when it names none,
// kExitUsage for a wrong command line.
std::optional<int> runKagFrameCommand(const Arguments& args);

} // namespace dvtool
