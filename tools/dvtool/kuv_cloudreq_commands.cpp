// dvtool kuv cloudreq: the cloud-save manager's request as the live-service
// client fills it from its flags, read back from a manager that took it up.
#include <cstdio>
#include <string>

#include "Command.h"
#include "fw/kuv/KuvCloudSave.h"

namespace dvtool {
namespace {

// Turns switches into fields of a CloudSaveRequest, then uses that request twice:
// toCloudSaveRequest converts it for printing, and requestCloudSave hands it to a manager. Only
// the printed mode comes from the manager; the other values come from the converted copy. The
// handler is declared ahead of the command record because each refers to the other.
int runKuvCloudRequest(const Arguments& args);

const Command kKuvCloudRequest{
    "kuv cloudreq", "[--choose] [--download] [--reset] [--no-dialogs] [--reboot] [--direct]",
    "prints the cloud-save request the live-service client makes of those flags (chooseData, downloadData, "
    "resetData, confirmDialogs cleared, showRebootMessage, startDirect) as the manager takes it up: \"mode M choose C "
    "showDialogs S resetBeforeUpload R restartAfter A infoOnly I\"",
    runKuvCloudRequest};
// Must stay below kKuvCloudRequest: objects in one source file are initialized in order of
// definition.
const RegisterCommand kRegisterKuvCloudRequest(kKuvCloudRequest);

class NoInputHost final : public dravel::fw::frame::CloudSaveManager::Host {
public:
    void blockInput() override {}
    void releaseInput() override {}
};

int runKuvCloudRequest(const Arguments& args)
{
    dravel::fw::kuv::CloudSaveRequest request;
    // Switches may come in any order or repeat; fields not named keep the struct's defaults.
    for (const std::string& arg : args) {
        if (arg == "--choose") {
            request.chooseData = 1;
        } else if (arg == "--download") {
            request.downloadData = 1;
        } else if (arg == "--reset") {
            request.resetData = 1;
        } else if (arg == "--no-dialogs") {
            // The one switch that clears its field instead of setting it to 1.
            request.confirmDialogs = 0;
        } else if (arg == "--reboot") {
            request.showRebootMessage = 1;
        } else if (arg == "--direct") {
            request.startDirect = 1;
        } else {
            return usageError(kKuvCloudRequest);
        }
    }
    const dravel::fw::frame::CloudSaveManager::Request filled = dravel::fw::kuv::toCloudSaveRequest(request);
    // Declared before the manager so that it is destroyed after it.
    NoInputHost host;
    dravel::fw::frame::CloudSaveManager manager(host);
    // On refusal nothing is printed to stdout here, so a mode line means the request was accepted.
    if (!dravel::fw::kuv::requestCloudSave(manager, request)) return failure("the manager refused the request");
    std::printf("mode %d choose %d showDialogs %d resetBeforeUpload %d restartAfter %d infoOnly %d\n", manager.mode(),
                filled.choose ? 1 : 0, filled.showDialogs ? 1 : 0, filled.resetBeforeUpload ? 1 : 0,
                filled.restartAfter ? 1 : 0, filled.infoOnly ? 1 : 0);
    return kExitOk;
}

} // namespace
} // namespace dvtool
