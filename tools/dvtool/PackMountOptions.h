#pragma once
// The "[--root DIR] [--pack FILE]..." options shared by the commands that read
// files as the engine does: packs mounted below a root, local files first.
#include <string>
#include <vector>

#include "Command.h"

namespace dvtool {

struct PackMountOptions {
    std::string root;
    std::vector<std::string> packs;
    std::size_t firstOperand = 0; // index of the first argument after the options
};

// Reads the options at the front of `args`; false on an unknown option or a
// pack without a root.
bool parsePackMountOptions(const Arguments& args, PackMountOptions& options);
// Mounts the packs below the root as the engine mounts its data packs.
void mountPacks(const PackMountOptions& options);

} // namespace dvtool
