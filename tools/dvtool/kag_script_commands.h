#pragma once
// dvtool kag's script commands (parse, registry, compile), kept apart from
// the stage commands of kag_commands.cpp.
#include <optional>
#include <string>
#include <vector>

#include "Command.h"

namespace dvtool {

// Runs the script command that `args` names; nullopt when it names none.
std::optional<int> runKagScriptCommand(const Arguments& args);

// The main registry's names a story can run, bytewise sorted: all but the
// shrine minigame's (it runs them outside the story) and "undefined" (an
// unknown tag's stand-in).
std::vector<std::string> storyTagNames();

} // namespace dvtool
