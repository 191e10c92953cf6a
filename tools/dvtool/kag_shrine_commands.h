#pragma once
// dvtool kag shrine background UTC | timeword HOUR... | digits AMOUNT... |
// easetime POWER ELAPSED DURATION | fortune V V V | plaques --labels A,B |
// plaque INDEX... | scene --data DIR [--seconds S] [--end]: the shrine
// minigame's clock, money display, easing, fortune table, plaque shop and
// scene from the command line.
#include <cstdint>
#include <optional>
#include <string_view>

#include "Command.h"

namespace dvtool {

// Runs "shrine" when `args` names it; nullopt otherwise, kExitUsage on bad
// arguments.
std::optional<int> runKagShrineCommand(const Arguments& args);

// "YYYY-MM-DDTHH:MM:SSZ" as ms since 1970 UTC; false when it is not one.
bool parseUtcText(std::string_view text, std::int64_t& milliseconds);

} // namespace dvtool
