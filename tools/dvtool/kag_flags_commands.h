#pragma once
// dvtool kag flags: the story-flag records after a headless play of a
// script and, when asked, a jump back inside it.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "flags" when `args` names it; nullopt otherwise.
std::optional<int> runKagFlagsCommand(const Arguments& args);

} // namespace dvtool
