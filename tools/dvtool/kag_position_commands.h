#pragma once
// dvtool kag position | label | load: the script position of a story save.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "position", "label" or "load" when `args` names one; nullopt
// otherwise; kExitUsage on a wrong command line.
std::optional<int> runKagPositionCommand(const Arguments& args);

} // namespace dvtool
