// dvtool fs: reads files and lists folders through the engine's file API,
// with packs mounted below a root as the engine mounts its data packs, so a
// loose file is found before its packed copy.
#include <cstdio>
#include <string>

#include "Command.h"
#include "PackMountOptions.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"

namespace dvtool {
namespace {

namespace FileUtil = dravel::fw::util::FileUtil;

// Packs are mounted first, then a single action runs on a single path through FileUtil. cat copies
// the file to standard output in blocks, and list prints names from a callback as the folder is
// walked. Both turn a negative FileUtil result into a failure message and exit code.
int runFs(const Arguments& args);

const Command kFs{"fs", "[--root DIR] [--pack FILE]... (cat PATH | ls DIR)",
                  "prints a file (cat) or the sorted names of a folder (ls) as the engine sees them: local "
                  "storage first, then the packs mounted below DIR (the engine's data path)",
                  runFs};

int cat(const std::string& path)
{
    // A negative descriptor is an error code, shown in the message; 0 is a valid descriptor.
    const std::int32_t descriptor = FileUtil::open(path, dravel::fw::util::FileControl::kRead, FileUtil::kReadMode);
    if (descriptor < 0) return failure("cannot open " + path + " (" + std::to_string(descriptor) + ")");
    char buffer[64 * 1024];
    std::int32_t got = 0;
    // Ends on 0 at the end of the file or on a negative error. got keeps that last value through
    // the close, so the return below can tell the two apart; blocks written before an error stay
    // in the output.
    while ((got = FileUtil::read(descriptor, buffer, sizeof buffer)) > 0) {
        std::fwrite(buffer, 1, static_cast<std::size_t>(got), stdout);
    }
    FileUtil::close(descriptor);
    return got < 0 ? failure("cannot read " + path + " (" + std::to_string(got) + ")") : kExitOk;
}

int list(const std::string& directory)
{
    const std::int32_t result = FileUtil::enumDirectory(directory, [](const std::string& name) {
        if (name != "." && name != "..") std::printf("%s\n", name.c_str());
        return true;
    });
    return result < 0 ? failure("nothing found in " + directory) : kExitOk;
}

int runFs(const Arguments& args)
{
    PackMountOptions options;
    // Exactly two operands must follow the options, which keeps both reads below in range.
    if (!parsePackMountOptions(args, options) || args.size() != options.firstOperand + 2) return usageError(kFs);
    mountPacks(options);

    const std::size_t next = options.firstOperand;
    const std::string& action = args[next];
    const std::string& path = args[next + 1];
    if (action == "cat") return cat(path);
    if (action == "ls") return list(path);
    return usageError(kFs);
}

const RegisterCommand registerFs(kFs);

} // namespace
} // namespace dvtool
