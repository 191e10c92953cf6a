#pragma once
// dvtool kag glyphs: the special glyphs a script's glyph tags put into the
// message window.
#include <optional>

#include "Command.h"

namespace dvtool {

// Runs "glyphs" when `args` names it; nullopt otherwise, kExitUsage for a
// wrong command line.
std::optional<int> runKagGlyphTagCommand(const Arguments& args);

} // namespace dvtool
