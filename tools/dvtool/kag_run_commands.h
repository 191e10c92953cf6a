#pragma once
// dvtool kag run: a script played headless by the Kag module, frame by
// frame, with the commands its spans run printed.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "run" when `args` names it; nullopt otherwise.
std::optional<int> runKagRunCommand(const Arguments& args);

} // namespace dvtool
