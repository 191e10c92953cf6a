#pragma once
// dvtool kag dashpath: where a dash along a path puts its picture.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "dashpath" when `args` names it; nullopt otherwise, kExitUsage for
// missing or wrong options.
std::optional<int> runKagDashCommand(const Arguments& args);

} // namespace dvtool
