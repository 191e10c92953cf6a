#pragma once
// dvtool kag shot: a script played by the Kag module on a real GL context,
// its first frames drawn and the picture of the stage read back.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "shot" when `args` names it; nullopt otherwise.
std::optional<int> runKagShotCommand(const Arguments& args);

} // namespace dvtool
