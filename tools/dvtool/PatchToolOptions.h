#pragma once
// What the patch commands share: their "--name value" options and the
// tool's patch information made from them (the application identifier is
// used as given, as the server's paths name it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "dravel/fw/frame/PatchInfo.h"

namespace dvtool {

using PatchOptions = std::map<std::string, std::string>;

// False when the arguments are not pairs or a `required` option is missing.
bool readPatchOptions(const Arguments& args, const std::vector<const char*>& required, PatchOptions& options);

// The data directory set up for the downloader: the data path "--data"/data,
// the server-client file hooks and the network started. stopPatchNetwork
// ends the network again.
void startPatchNetwork(const PatchOptions& options);
void stopPatchNetwork();

// From "--app", "--patch-url", "--env" and "--platform".
std::shared_ptr<dravel::fw::frame::PatchInfo> makePatchInfo(const PatchOptions& options);

} // namespace dvtool
