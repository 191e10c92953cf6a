#pragma once
// dvtool kag's state command (states), kept apart from the stage commands of
// kag_commands.cpp.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the state command that `args` names; nullopt when it names none.
std::optional<int> runKagStateCommand(const Arguments& args);

} // namespace dvtool
