/*
 * Gathers "--name value" pairs in a map and builds the network set-up and the patch information
 * from it. readPatchOptions comes first, with the names used later among its required ones,
 * because at() throws on a missing key. The patch work belongs between startPatchNetwork and
 * stopPatchNetwork.
 */
#include "PatchToolOptions.h"

#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/purchase/FileUtilHooks.h"
#include "dravel/fw/util/EnginePaths.h"

namespace dvtool {

bool readPatchOptions(const Arguments& args, const std::vector<const char*>& required, PatchOptions& options)
{
    if (args.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < args.size(); i += 2) {
        // Unknown names are kept as well, and a repeated name keeps its last value.
        options[args[i]] = args[i + 1];
    }
    for (const char* name : required) {
        // operator[] adds an empty entry for a missing name, so a missing and an empty value are
        // refused alike.
        if (options[name].empty()) {
            return false;
        }
    }
    return true;
}

void startPatchNetwork(const PatchOptions& options)
{
    attachStderrSink();
    dravel::fw::util::EnginePaths::setDataDirectory(options.at("--data"));
    dravel::fw::util::FileUtil::installServerClientFileHooks();
    dravel::fw::net::CurlManager::initialize();
}

void stopPatchNetwork()
{
    dravel::fw::net::CurlManager::terminate();
}

std::shared_ptr<dravel::fw::frame::PatchInfo> makePatchInfo(const PatchOptions& options)
{
    auto info = std::make_shared<dravel::fw::frame::PatchInfo>();
    info->shortName = options.at("--app");
    info->patchUrl = options.at("--patch-url");
    info->patchEnvironment = options.at("--env");
    info->patchPlatform = options.at("--platform");
    // App "a", environment "dev" and platform "p" give "a_dev_p_patchinfo".
    info->patchInfoName = info->shortName + "_" + info->patchEnvironment + "_" + info->patchPlatform + "_patchinfo";
    return info;
}

} // namespace dvtool
