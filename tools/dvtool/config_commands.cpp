// dvtool config: looks a key up in a configuration file the way the engine
// reads it (ConfigFile over the server-client library's reader), also when
// the file is served only from inside a pack.
#include <cstdio>
#include <string>

#include "Command.h"
#include "PackMountOptions.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/purchase/FileUtilHooks.h"

namespace dvtool {
namespace {

namespace FileUtil = dravel::fw::util::FileUtil;

int runConfig(const Arguments& args);

const Command kConfig{"config", "[--root DIR] [--pack FILE]... FILE SECTION KEY",
                      "prints the value of KEY in SECTION of the configuration file FILE (found locally first, "
                      "then in the packs mounted below DIR); fails when the key has no value",
                      runConfig};

int runConfig(const Arguments& args)
{
    PackMountOptions options;
    if (!parsePackMountOptions(args, options) || args.size() != options.firstOperand + 3) {
        return usageError(kConfig);
    }
    const std::size_t next = options.firstOperand;
    const std::string& file = args[next];
    const std::string& section = args[next + 1];
    const std::string& key = args[next + 2];

    // The reader reaches files through the library's hooks, as in the engine.
    FileUtil::installServerClientFileHooks();
    mountPacks(options);

    dravel::fw::util::ConfigFile config(file);
    config.setPath(file);
    if (!config.load()) return failure("cannot read " + file);
    const char* value = config.findValue(section, key);
    if (value == nullptr) return failure("no value for " + section + "/" + key + " in " + file);
    std::printf("%s\n", value);
    return kExitOk;
}

const RegisterCommand registerConfig(kConfig);

} // namespace
} // namespace dvtool
