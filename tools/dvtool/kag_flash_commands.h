#pragma once
// dvtool kag flash: the flash layer's opacity under "flushcombo" over time.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "flash" when `args` names it; nullopt otherwise, kExitUsage for a
// wrong command line.
std::optional<int> runKagFlashCommand(const Arguments& args);

} // namespace dvtool
