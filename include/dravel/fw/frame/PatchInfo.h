#pragma once
// What the engine knows about its own build for the patch service. The
// version checker makes one record per process; the patch downloader and
// other readers share it.
#include <memory>
#include <string>

namespace dravel::fw::util {
class ConfigFile;
}

namespace dravel::fw::frame {

struct PatchInfo {
    // The last "."-separated piece of the application identifier.
    std::string shortName;
    // "<scheme>://<host>:<port>/patch/app" of the patch environment.
    std::string patchUrl;
    // The frame's patch platform ("patch_platform", else "win").
    std::string patchPlatform;
    // The frame's system name ("win").
    std::string osName;
    // `server_env`, or "rel" when that is empty; the patch environment
    // starts out the same.
    std::string serverEnvironment;
    std::string patchEnvironment;
    // Decimal text of the application version number.
    std::string versionNumber;
    // "<shortName>_<patchEnvironment>_<patchPlatform>_patchinfo".
    std::string patchInfoName;
    // The patch environment the checker read last (sections "pt", "pp",
    // "wb", "gm"); null until one was read.
    std::shared_ptr<const util::ConfigFile> environment;
};

} // namespace dravel::fw::frame
