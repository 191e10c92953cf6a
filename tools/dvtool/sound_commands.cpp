// dvtool soundpath: the file a sound name stands for in the hashed sound
// tree, for checking where a sound must be placed.
#include <cstdio>

#include "Command.h"
#include "dravel/fw/media/MediaManager.h"

namespace dvtool {
namespace {

int runSoundPath(const Arguments& args);

const Command kSoundPath{"soundpath", "ROOT NAME", "prints the hashed-tree path of sound NAME under ROOT",
                         runSoundPath};

int runSoundPath(const Arguments& args)
{
    if (args.size() != 2) return usageError(kSoundPath);
    const std::string path = dravel::fw::media::MediaManager::resolveSoundPath(args[0], args[1], true);
    if (path.empty()) return failure("sound name '" + args[1] + "' cannot be a path");
    std::printf("%s\n", path.c_str());
    return kExitOk;
}

const RegisterCommand kRegisterSoundPath{kSoundPath};

} // namespace
} // namespace dvtool
