#pragma once
// The one owner of where the engine's data lives. The host sets the data
// directory once from its environment at start (tools and tests set it for
// themselves); every reader below the host asks here. Written on the main
// thread at start-up and shutdown only.
#include <optional>
#include <string>
#include <string_view>

namespace dravel::fw::util::EnginePaths {

// The process's data directory (the executable's folder, or the per-user
// folder in install mode); empty until the host sets it.
void setDataDirectory(std::string_view directory);
void clearDataDirectory();
std::string dataDirectory();

// The game data path below it: the normalised data directory followed by
// "/data". Empty while no data directory is set.
std::optional<std::string> dataPath();

} // namespace dravel::fw::util::EnginePaths
