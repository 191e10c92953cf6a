/*
 * Answers the patch check's questions from the root frame and stores what the check finds back
 * into the same frame. Most getters return a copy of a frame field as it stands at the call, so
 * those fields must be filled before a check starts. The setters only store their values; nothing
 * here acts on them.
 */
#include "fw/frame/MainFramePatchHost.h"

#include <utility>

#include "dravel/fw/platform/SystemInfo.h"
#include "fw/frame/MainFrame_local.h"

namespace dravel::fw::frame {

std::string MainFramePatchHost::patchDirectory() const
{
    return frame_.patchDir_;
}
std::string MainFramePatchHost::patchPlatform() const
{
    return frame_.patchPlatform_;
}
std::string MainFramePatchHost::osName() const
{
    return frame_.platform_;
}
std::string MainFramePatchHost::applicationId() const
{
    return frame_.appId_;
}
std::string MainFramePatchHost::serverEnvironment() const
{
    return frame_.serverenv_;
}
std::int32_t MainFramePatchHost::languageIndex() const
{
    return frame_.languageIndex_;
}
std::string MainFramePatchHost::deploymentText() const
{
    // Not a stored field like its neighbours: the text is obtained for the boot data directory on
    // each call.
    return platform::getVersionText(frame_.bootDatDir_);
}
// The machine's model as the system information names it.
std::string MainFramePatchHost::deviceName() const
{
    return frame_.systemInfo_.model;
}
std::string MainFramePatchHost::projectName() const
{
    return frame_.projectname_;
}
std::string MainFramePatchHost::discoveryHostName() const
{
    // The frame's conductor_ must exist by the time this is called, as it is dereferenced
    // directly.
    return frame_.conductor_->server();
}
bool MainFramePatchHost::isOfflineApplication() const
{
    return frame_.serverClient().isOfflineApplication();
}
int MainFramePatchHost::queryServer(const std::string& question, std::string& answer)
{
    ServerQueryResult result;
    const int status = frame_.queryServer(question, result);
    // Status 0 leaves `answer` as the caller passed it. Any other status, negative ones included,
    // overwrites it with the result's text, so callers must look at the status before using the
    // answer.
    if (status != 0) {
        answer = std::move(result.answer);
    }
    return status;
}

void MainFramePatchHost::setPurchaseServerAddress(std::string address)
{
    frame_.purchaseServerAddress_ = std::move(address);
}
void MainFramePatchHost::setSpValue(std::int32_t value)
{
    frame_.spValue_ = value;
}
void MainFramePatchHost::setWebServer(ServerAddress server)
{
    frame_.webServer_ = std::move(server);
}
// The pair is the media limit and the media mode the GUI set-up applies.
void MainFramePatchHost::setMediaModePair(std::int32_t first, std::int32_t second)
{
    frame_.mediaLimit_ = first;
    frame_.mediaMode_ = second;
}
void MainFramePatchHost::setObbUrls(std::string url, std::string devUrl)
{
    // Both are replaced on every call, so an empty argument clears the earlier value.
    frame_.obbUrl_ = std::move(url);
    frame_.obbDevUrl_ = std::move(devUrl);
}

} // namespace dravel::fw::frame
