// The root frame's online services, its window title and its input reset.
#include "dravel/fw/frame/MainFrame.h"

#include <GLFW/glfw3.h>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/platform/glfw/Window.h"
#include "dravel/fw/util/LocalisedTexts.h"
#include "hiscore/IHiScore.h"

namespace dravel::fw::frame {

void MainFrame::createOnlineServices()
{
    fileAccess_ = std::make_unique<CustomeFileAccess>();
    engineMovie_ = std::make_unique<EngineMovie>(workDir_);
    versionChecker_ = std::make_unique<online::VersionChecker>();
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

void MainFrame::releaseOnlineServices()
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

void MainFrame::resetInput()
{
    // Stand-in: pad vibration stops here once vibration patterns are played.
    if (auto* hid = io::hid::HidSys::getInstance()) {
        hid->cancelTouch();
    }
    if (auto* input = input::Input::getInstance()) {
        input->clearState();
    }
}

std::string MainFrame::windowTitle() const
{
    return util::LocalisedTexts::get("appdispname", languageIndex_) + " " + versionText_;
}

void MainFrame::applyWindowTitle()
{
    if (GLFWwindow* window = platform::mainWindow()) {
        glfwSetWindowTitle(window, windowTitle().c_str());
    }
}

} // namespace dravel::fw::frame
