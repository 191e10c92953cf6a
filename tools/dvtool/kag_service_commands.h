#pragma once
// dvtool kag's commands over the KAG service object: the command-type table
// and the sound file names of sound tags.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs the service command that `args` names; nullopt when it names none.
std::optional<int> runKagServiceCommand(const Arguments& args);

} // namespace dvtool
