#pragma once
// The leading options of the commands that read the game's data folder the
// way the player does: "--data DIR" (required) and "--language N" (0 to 12,
// default 0).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Command.h"

namespace dvtool {

struct DataFolderOptions {
    std::string dataDirectory;
    std::int32_t language = 0;
};

// Reads the options at the front of `args`; `next` becomes the index of the
// first other argument. False on an unknown option, an option without its
// value, a language out of range or no "--data".
bool readDataFolderOptions(const Arguments& args, DataFolderOptions& options, std::size_t& next);

// Points the engine's data path at the folder (made absolute) and sets the
// language.
void applyDataFolderOptions(const DataFolderOptions& options);

} // namespace dvtool
