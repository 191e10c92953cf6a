// The root frame's online services, its store client and user data folder,
// its window title and its input reset.
#include "fw/frame/MainFrame_local.h"

#include <cstring>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/online/CloudStorage.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LocalisedTexts.h"
#include "fw/frame/LocalStoreSettings.h"
#include "fw/frame/UserDataMigration.h"
#include "hiscore/HiScore.h"
#include "hiscore/platform/local/HiScoreLocalStoreImpl.h"
#include "purchase/Entry.h"

namespace dravel::fw::frame {

GameServerAddress MainFrameLocal::getGameServerInfo()
{
    DRAVEL_ASSERT_MSG(!serverClient().isOfflineApplication(), "!isOfflineApplication()");
    const std::shared_ptr<PatchInfo> patch = versionChecker_ != nullptr ? versionChecker_->patchInfo() : nullptr;
    return serverClient().environment().getGameServerInfo(patch != nullptr ? patch->environment.get() : nullptr);
}

void MainFrameLocal::createOnlineServices()
{
    fileAccess_ = std::make_unique<CustomeFileAccess>();
    engineMovie_ = std::make_unique<EngineMovie>(workDir_);
    versionChecker_ = std::make_unique<VersionChecker>(patchHost_);
    patchDownloader_ = std::make_unique<PatchDownloader>(patchDownloaderHost_);
    maintenanceChecker_ = std::make_unique<online::MaintenanceChecker>();
    adManager_ = std::make_unique<online::AdManager>();
    externalAccounts_ = std::make_unique<ExternalAccountManager>(externalAccountHost_);
    hiscoreSigner_ = std::make_unique<online::HiScoreSigner>(hiscoreConfig_);
    conductor_ = std::make_unique<util::Conductor>();
    serverDiscovery_ = std::make_unique<ServerDiscovery>(*conductor_);
    purchaseManager_ = std::make_unique<online::PurchaseManager>();
    cloudSave_ = std::make_unique<CloudSaveManager>(cloudSaveHost_);
    CloudSaveManager::setInstance(cloudSave_.get());
    startLocalStore();
    online::setStoreActive(storeActive_);
    serverClient().face().setUserDataMigration([this] { return migrateStoreUserData(); });
}

void MainFrameLocal::startServerClientLibrary()
{
    // Once per process; it asks nothing of the server: the player stays
    // offline until an operation is called.
    if (purchase::isLibraryStarted()) {
        return;
    }
    purchase::startLibrary(&serverClient().face(), [](const char* text) {
        debugPrint("%s", text);
        return static_cast<int>(std::strlen(text));
    });
    serverClientStarted_ = true;
}

void MainFrameLocal::releaseOnlineServices()
{
    // A frame ended without its shutdown steps must not leave the library
    // asking a face that is gone.
    if (serverClientStarted_) {
        purchase::stopLibrary();
        serverClientStarted_ = false;
    }
    if (CloudSaveManager::instance() == cloudSave_.get()) {
        CloudSaveManager::setInstance(nullptr);
    }
    cloudSave_.reset();
    stopLocalStore();
    online::setStoreActive(false);
    maintenanceChecker_.reset();
    patchDownloader_.reset();
    versionChecker_.reset();
    adManager_.reset();
    externalAccounts_.reset();
    hiscoreSigner_.reset();
    serverDiscovery_.reset();
    conductor_.reset();
    purchaseManager_.reset();
}

void MainFrameLocal::startLocalStore()
{
    // A release build reads no engine configuration, so it has no local store.
    if (isRelease_ || !util::DravelConfig::load()) {
        return;
    }
    const auto settings = readLocalStoreSettings(workDir_);
    if (!settings) {
        return;
    }
    storeApplicationId_ = settings->applicationId;
    storeActive_ = true;
    hiscore::setImplFactory([settings = *settings](hiscore::IListener* listener) {
        return std::make_unique<hiscore::platform::local::HiScoreLocalStoreImpl>(settings, listener);
    });
}

void MainFrameLocal::stopLocalStore()
{
    if (storeActive_) {
        hiscore::setImplFactory(nullptr);
    }
    storeActive_ = false;
    storeApplicationId_ = 0;
}

std::string MainFrameLocal::migrateStoreUserData() const
{
    const hiscore::IHiScore* store = hiscore::getImpl();
    const std::string platform = store != nullptr ? store->getPlatformName() : "unknown";
    const std::string playerId = store != nullptr ? store->getPlayerId() : "";
    return migrateUserData(workDir_, platform, playerId, [this](std::string_view kind, std::string_view id) {
        return makeUserPath(kind, 1, std::string(id).c_str(), true);
    });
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
    // A language without the name shows the version alone: a title that starts with a blank reads as a
    // name lost.
    const std::string name = util::LocalisedTexts::get("appdispname", getLanguage());
    return name.empty() ? versionText_ : name + " " + versionText_;
}

void MainFrameLocal::applyWindowTitle()
{
    host_.setTitle(windowTitle());
}

} // namespace dravel::fw::frame
