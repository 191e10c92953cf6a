#pragma once
// dvtool kag's text configuration command, kept apart from the stage and
// script commands.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the text configuration command that `args` names; nullopt when it
// names none.
std::optional<int> runKagTextConfigCommand(const Arguments& args);

} // namespace dvtool
