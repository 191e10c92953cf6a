#pragma once
// dvtool kag falldown-split: one cut of a falldown piece at given chances.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "falldown-split" when `args` names it; nullopt otherwise, kExitUsage
// for a wrong command line.
std::optional<int> runKagFalldownCommand(const Arguments& args);

} // namespace dvtool
