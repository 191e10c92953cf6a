#pragma once
// dvtool kag shock | quake: the Kag module's shock and quake on a stage of
// built-in pictures without a window.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "shock" or "quake" when `args` names one; nullopt otherwise,
// kExitUsage for wrong options.
std::optional<int> runKagEffectCommand(const Arguments& args);

} // namespace dvtool
