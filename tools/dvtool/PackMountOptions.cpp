/*
 * Takes option pairs off the front of a command's arguments, then mounts what they name;
 * firstOperand tells the command where its own arguments begin.
 */
#include "PackMountOptions.h"

#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/PackRegistry.h"

namespace dvtool {

bool parsePackMountOptions(const Arguments& args, PackMountOptions& options)
{
    std::size_t next = 0;
    // Steps by pairs: "--root d x" stops with next at 2, and a last "--pack" without a value is
    // left as an operand.
    for (; next + 1 < args.size() && args[next].starts_with("--"); next += 2) {
        if (args[next] == "--root") {
            options.root = args[next + 1];
        } else if (args[next] == "--pack") {
            options.packs.push_back(args[next + 1]);
        } else {
            return false;
        }
    }
    options.firstOperand = next;
    return options.packs.empty() || !options.root.empty();
}

void mountPacks(const PackMountOptions& options)
{
    dravel::fw::util::PackFile::ensureXorTable();
    if (!options.root.empty()) dravel::fw::util::addFileUtilPackSharedPath(options.root);
    for (const std::string& pack : options.packs) {
        dravel::fw::util::FileUtil::addPackFile(pack, nullptr, false);
    }
}

} // namespace dvtool
