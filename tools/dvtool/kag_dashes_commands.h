#pragma once
// dvtool kag dashes TEXT...: the em-dash split of the "doublecolumn" tag;
// dvtool kag hex TEXT...: the scripts' hexadecimal colour reading.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "dashes" when `args` names it; nullopt otherwise, kExitUsage without
// a text.
std::optional<int> runKagDashesCommand(const Arguments& args);
// Runs "hex" when `args` names it; nullopt otherwise, kExitUsage without a
// text.
std::optional<int> runKagHexCommand(const Arguments& args);

} // namespace dvtool
