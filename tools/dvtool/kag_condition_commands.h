#pragma once
// dvtool kag condition: the colour matrix a colour tag sets.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "condition" when `args` names it; nullopt otherwise, kExitUsage for a
// wrong command line.
std::optional<int> runKagConditionCommand(const Arguments& args);

} // namespace dvtool
