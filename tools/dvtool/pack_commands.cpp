// dvtool pack: lists the entries of one pack file as the engine reads it.
#include <cstdio>
#include <string>

#include "Command.h"
#include "dravel/fw/util/PackFile.h"

namespace dvtool {
namespace {

using dravel::fw::util::PackFile;

int runPack(const Arguments& args);

const Command kPack{"pack", "FILE",
                    "lists the entries of pack FILE, one per line: name, content size, stored size and "
                    "'zlib' or 'plain'; fails when FILE is not a readable pack",
                    runPack};

int runPack(const Arguments& args)
{
    if (args.size() != 1) return usageError(kPack);
    // Prepared before the constructor below, which already opens the file.
    PackFile::ensureXorTable();
    const PackFile pack(args[0], false);
    // The constructor reports a failure through isOpen() and openError(), so this test must
    // precede the use of count() and the entries.
    if (!pack.isOpen()) return failure("cannot read pack " + args[0] + " (" + std::to_string(pack.openError()) + ")");
    for (std::int32_t e = 0; e < pack.count(); ++e) {
        const PackFile::Entry& entry = pack.entry(e);
        // The copy provides the terminating NUL that %s relies on.
        const std::string name(pack.entryName(e));
        // Tabs keep the four columns apart even when a name contains blanks.
        std::printf("%s\t%d\t%d\t%s\n", name.c_str(), entry.contentSize(), entry.storedSize,
                    entry.isCompressed() ? "zlib" : "plain");
    }
    return kExitOk;
}

// Placed after kPack, the object it registers, to follow the initialisation order within the file.
const RegisterCommand registerPack(kPack);

} // namespace
} // namespace dvtool
