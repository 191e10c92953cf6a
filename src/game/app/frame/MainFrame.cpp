#include "game/app/frame/MainFrame.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "game/app/debug/GameLog.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "game/app/menu/SaveloadManager.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

constexpr const char* kIgnoredStorageFolder = "/root/data/tolvan/";
constexpr const char* kViewServiceName = "zym";
constexpr const char* kFirstBootKey =
    "_app_sys_"
    "_sys_1st_boot";

} // namespace

MainFrame* MainFrame::instance = nullptr;

const std::array<const char*, 16> MainFrame::kUiSounds = {
    "se01_decide.fcd",       "se02_cancel.fcd",         "se03_switch_on.fcd",  "se04_switch_off.fcd",
    "se05_window_open.fcd",  "se06_brummel.fcd",        "se07_tab.fcd",        "se08_reset.fcd",
    "se09_error.fcd",        "se10_purchase.fcd",       "se11_scroll.fcd",     "se12_slider.fcd",
    "se13_slider_release.fcd", "se14_decide_title.fcd", "se15_btnon.fcd",      "se16_btnon_title.fcd",
};

MainFrame::MainFrame(std::int32_t width, std::int32_t height)
{
    instance = this;

    // Local files under the data tree stand in for packed ones only with
    // developer support; a release build must read its packs.
    ignoredStoragePath_ = dravel::fw::util::EnginePaths::dataPath().value_or("") + kIgnoredStorageFolder;
    developerSupport_ =
        DravelConfig::getInstance().isLoaded() && DravelConfig::getAppBool("developer_support", true);
    loader::environment::setDeveloperSupport(developerSupport_);
    if (!developerSupport_) {
        if (dravel::fw::util::FileUtil::addIgnoreLocalStoragePath(ignoredStoragePath_)) {
            MIREL_LOG_DEBUG("<FileUtil::addIgnoreLocalStoragePath>'%s'以下のローカルファイルを無視設定",
                            ignoredStoragePath_.c_str());
        } else {
            MIREL_LOG_WARN("<FileUtil::addIgnoreLocalStoragePath>'%s'のローカルファイルは無視できません",
                           ignoredStoragePath_.c_str());
        }
    }

    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        obtainedGuiManager_ = gui->createGuiManager();
        guiManager_ = obtainedGuiManager_;
        if (guiManager_ != nullptr) {
            guiManager_->setButtonSwap(true);
            guiManager_->setHostByteA(true);
        }
    }
    layoutMode_ = 0;

    if (dravel::fw::view::System* views = dravel::fw::view::System::getInstance(); views && guiManager_) {
        viewService_ = views->createService(kViewServiceName, guiManager_);
        if (viewService_) {
            viewService_->setOptions(viewService_->options() | dravel::fw::view::Service::kOptionFocusRequests);
        }
    }
    viewMap_.clear();
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->setDrawOptionFlag(false);
    }

    noCheckFirstBoot_ = DravelConfig::getAppBool("no_check_1stboot", false);
    resolutionDivisor_ = 1;
    contentRect_ = {width, height, 0, 0};
    pendingRect_ = contentRect_;
    screenWidth_ = width;
    screenHeight_ = height;
}

MainFrame::~MainFrame()
{
    joinThreads();
    {
        const std::lock_guard lock(viewMapMutex_);
        viewMap_.clear();
    }
    if (viewService_) {
        if (dravel::fw::view::System::getInstance() != nullptr) {
            dravel::fw::view::System::removeService(viewService_->guiManager());
        }
        viewService_.reset();
    }
    if (obtainedGuiManager_ != nullptr) {
        if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
            gui->destroyGuiManager(obtainedGuiManager_);
        }
        guiManager_ = nullptr;
    }
    if (!developerSupport_) {
        MIREL_LOG_DEBUG("<FileUtil::addIgnoreLocalStoragePath(%s)>", ignoredStoragePath_.c_str());
        dravel::fw::util::FileUtil::removeIgnoreLocalStoragePath(ignoredStoragePath_);
    }
    if (instance == this) {
        instance = nullptr;
    }
}

bool MainFrame::isFirstBoot() const
{
    if (noCheckFirstBoot_) {
        return false;
    }
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    return database != nullptr && database->getInteger(kFirstBootKey, 0) == 0;
}

void MainFrame::setHandoverSound(std::shared_ptr<tvn::sound::SoundObject> sound)
{
    handoverSound_ = std::move(sound);
}

std::int32_t MainFrame::onUpdate(float dt)
{
    running_ = true;
    ++updateCount_;
    elapsed_ += dt;
    if (resizePending_) {
        // The resize walk over the frames comes with the scene flow; until
        // then there is no frame to ask, so the pending area applies now.
        resizePending_ = false;
        applyResize(pendingRect_.width, pendingRect_.height, pendingRect_.x, pendingRect_.y);
    }
    if (const auto loader = loader::Loader::getInstance()) {
        loader->update(dt);
    }
    if (menu::SaveloadManager::exists()) {
        menu::SaveloadManager::update();
    }
    if (vfx::VfxManager* vfx = vfx::VfxManager::instance()) {
        vfx->advanceFade(dt);
    }
    return quitRequested() || exitRequested_ ? 1 : 0;
}

void MainFrame::setInputLocked(bool locked)
{
    // The scene flow's full lock (view service, touch, engine lock bytes)
    // replaces this.
    inputLocked_ = locked;
}

// Input routing comes with the scene flow; until it lands nothing consumes
// the engine's input.
void MainFrame::onHidTouchBegin(const int*, const int*, int, int) {}
void MainFrame::onHidTouchEnd(const int*, const int*, int, int) {}
void MainFrame::onHidTouchCancel(const int*, const int*, int) {}
void MainFrame::onHidTouchMove(const int*, const int*, int) {}
void MainFrame::onHidCursorMove(int, int, int) {}
void MainFrame::onHidScroll(float) {}
void MainFrame::onHidCursorEnter() {}
void MainFrame::onHidCursorLeave() {}
void MainFrame::onHidKeyDown(int, int) {}
void MainFrame::onHidKeyUp(int, int) {}
void MainFrame::onHidChar(unsigned) {}
void MainFrame::onHidMiddleDown(const int*, const int*, int, int) {}
void MainFrame::onHidMiddleUp(const int*, const int*, int, int) {}

} // namespace mirel::app::frame
