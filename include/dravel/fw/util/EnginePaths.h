#pragma once
// Where the engine's data lives, as the configuration holder and the file
// API need to know it. This record stands in for the process entry's data
// directory and the engine main frame's data path until those exist: they
// will set it (and the main frame will clear its data path when it is
// destroyed). Written on the main thread at start-up and shutdown only.
#include <optional>
#include <string>
#include <string_view>

namespace dravel::fw::util::EnginePaths {

// The process's data directory (the executable's folder, or the per-user
// folder in install mode); empty until the process entry sets it.
void setDataDirectory(std::string_view directory);
std::string dataDirectory();

// The engine main frame's data path: the normalised data directory followed
// by "/data". Empty while no engine main frame exists.
void setMainFrameDataPath(std::string_view dataPath);
void clearMainFrameDataPath();
std::optional<std::string> mainFrameDataPath();

}  // namespace dravel::fw::util::EnginePaths
