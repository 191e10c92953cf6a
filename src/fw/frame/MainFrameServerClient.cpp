/*
 * Answers three host interfaces from the root frame's own fields. Nothing is cached here, so a
 * server environment chosen at the debug top shows in the next call. The string getters return
 * references into the frame, which must therefore outlive this object and whoever keeps such a
 * reference.
 */
#include "fw/frame/MainFrameServerClient.h"

#include "dravel/fw/config/DravelConfig.h"
#include "fw/frame/MainFrame_local.h"
#include "dravel/fw/online/OnlineServices.h"

namespace dravel::fw::frame {

// The frame makes this object before it sets its paths and server environment, so nothing built
// here may rely on those values yet. The face takes a reference to the environment, which the
// header must therefore declare first: members are built in declaration order.
MainFrameServerClient::MainFrameServerClient(MainFrameLocal& frame)
    : frame_(frame), environment_(*this, util::DravelConfig::getInstance()), face_(*this, environment_)
{
}

const std::string& MainFrameServerClient::workDirectory() const
{
    return frame_.workDir_;
}
const std::string& MainFrameServerClient::patchRootDirectory() const
{
    return frame_.patchRootDir_;
}
const std::string& MainFrameServerClient::serverEnvironment() const
{
    return frame_.serverenv_;
}
const std::string& MainFrameServerClient::applicationId() const
{
    return frame_.appId_;
}
const std::string& MainFrameServerClient::applicationShortName() const
{
    return frame_.appShortName_;
}
bool MainFrameServerClient::isStoreRelease() const
{
    return frame_.steamBuild_;
}
bool MainFrameServerClient::isInitialized() const
{
    return frame_.initialized_;
}
// The player never asks a game server: it runs offline from construction on.
bool MainFrameServerClient::isOfflineApplication() const
{
    return true;
}
bool MainFrameServerClient::isStoreActive() const
{
    return frame_.storeActive_;
}
std::uint32_t MainFrameServerClient::storeApplicationId() const
{
    return frame_.storeApplicationId_;
}

void MainFrameServerClient::setAnalyticsContentId(std::string_view id)
{
    // Without an ad manager the id is dropped, not kept for a later one.
    if (frame_.adManager_ != nullptr) {
        frame_.adManager_->setContentId(id);
    }
}

std::int32_t& MainFrameServerClient::inputLockCount()
{
    // This is the frame's own counter, so a caller's change takes effect on the frame at once.
    return frame_.inputLockCount_;
}
void MainFrameServerClient::stopVibrationAndClearInput()
{
    frame_.resetInput();
}

const std::string& MainFrameServerClient::serverEnv() const
{
    return frame_.serverenv_;
}
const std::string& MainFrameServerClient::serverEnvEx() const
{
    return frame_.serverenvex_;
}
bool MainFrameServerClient::debugMode() const
{
    return frame_.debugMode_;
}

const std::string* MainFrameServerClient::patchEnvironment() const
{
    // Null when the frame has no version checker; otherwise the checker's own answer, passed on as
    // it is.
    return frame_.versionChecker_ != nullptr ? frame_.versionChecker_->patchEnvironment() : nullptr;
}

const std::string& MainFrameServerClient::purchaseServerAddress() const
{
    return frame_.purchaseServerAddress_;
}

std::string MainFrameServerClient::userDataFolder()
{
    return face_.userDataFolder();
}

// The local store sends no store notifications and no client of the
// server-client library takes them, so none is handed on.
IStoreNotificationClient* MainFrameServerClient::activeStoreNotificationClient()
{
    return nullptr;
}

} // namespace dravel::fw::frame
