// dvtool config: looks a key up in a configuration file the way the engine
// reads it (ConfigFile over the server-client library's reader), also when
// the file is served only from inside a pack.
#include <cstdio>
#include <string>
#include <vector>

#include "Command.h"
#include "dravel/fw/config/ConfigFile.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/PackFile.h"
#include "dravel/fw/util/PackRegistry.h"

namespace dvtool {
namespace {

namespace FileUtil = dravel::fw::util::FileUtil;

int runConfig(const Arguments& args);

const Command kConfig{"config", "[--root DIR] [--pack FILE]... FILE SECTION KEY",
                      "prints the value of KEY in SECTION of the configuration file FILE (found locally first, "
                      "then in the packs mounted below DIR); fails when the key has no value",
                      runConfig};

int runConfig(const Arguments& args) {
    std::string root;
    std::vector<std::string> packs;
    std::size_t next = 0;
    for (; next + 1 < args.size() && args[next].starts_with("--"); next += 2) {
        if (args[next] == "--root") {
            root = args[next + 1];
        } else if (args[next] == "--pack") {
            packs.push_back(args[next + 1]);
        } else {
            return usageError(kConfig);
        }
    }
    if (args.size() != next + 3 || (!packs.empty() && root.empty())) return usageError(kConfig);
    const std::string& file = args[next];
    const std::string& section = args[next + 1];
    const std::string& key = args[next + 2];

    // The reader reaches files through the library's hooks, as in the engine.
    FileUtil::installServerClientFileHooks();
    dravel::fw::util::PackFile::initXorTable();
    if (!root.empty()) dravel::fw::util::addFileUtilPackSharedPath(root);
    for (const std::string& pack : packs) FileUtil::addPackFile(pack, nullptr, false);

    dravel::fw::util::ConfigFile config(file);
    config.setPath(file);
    if (!config.load()) return failure("cannot read " + file);
    const char* value = config.findValue(section, key);
    if (value == nullptr) return failure("no value for " + section + "/" + key + " in " + file);
    std::printf("%s\n", value);
    return kExitOk;
}

const RegisterCommand registerConfig(kConfig);

}  // namespace
}  // namespace dvtool
