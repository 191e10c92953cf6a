// The root frame's online services, its window title and its input reset.
#include "fw/frame/MainFrame_local.h"

#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LocalisedTexts.h"
#include "hiscore/IHiScore.h"

namespace dravel::fw::frame {

void MainFrameLocal::createOnlineServices()
{
    fileAccess_ = std::make_unique<CustomeFileAccess>();
    engineMovie_ = std::make_unique<EngineMovie>(workDir_);
    versionChecker_ = std::make_unique<VersionChecker>(patchHost_);
    maintenanceChecker_ = std::make_unique<online::MaintenanceChecker>();
    adManager_ = std::make_unique<online::AdManager>();
    externalAccounts_ = std::make_unique<online::ExternalAccountManager>();
    hiscoreSigner_ = std::make_unique<online::HiScoreSigner>();
    conductor_ = std::make_unique<Conductor>();
    serverDiscovery_ = std::make_unique<ServerDiscovery>(*conductor_);
    purchaseManager_ = std::make_unique<online::PurchaseManager>();
    // Stand-in: the local store client starts here once it exists; until then
    // a store runs only when one has been registered (tests).
    storeActive_ = hiscore::instance() != nullptr;
}

void MainFrameLocal::releaseOnlineServices()
{
    maintenanceChecker_.reset();
    versionChecker_.reset();
    adManager_.reset();
    externalAccounts_.reset();
    hiscoreSigner_.reset();
    serverDiscovery_.reset();
    conductor_.reset();
    purchaseManager_.reset();
}

void MainFrameLocal::resetInput()
{
    // Stand-in: pad vibration stops here once vibration patterns are played.
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->cancelTouch();
    }
    if (auto* input = input::Input::getInstance()) {
        input->clearState();
    }
}

std::string MainFrameLocal::windowTitle() const
{
    return util::LocalisedTexts::get("appdispname", getLanguage()) + " " + versionText_;
}

void MainFrameLocal::applyWindowTitle()
{
    host_.setTitle(windowTitle());
}

} // namespace dravel::fw::frame
