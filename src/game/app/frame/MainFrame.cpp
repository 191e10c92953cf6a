/*
 * Builds and tears down the root frame and carries input from the engine to the frames below it.
 * The constructor publishes the frame, creates the GUI manager and then the view service on top of
 * it; the destructor joins the threads first and removes the view service before the GUI manager
 * it uses. setInputLocked spreads one lock to the view service, the GUI manager and the engine's
 * input, and sets the two flags that the HID handlers test. Pointer and touch events that pass the
 * lock walk the child frames until one takes them.
 */
#include "game/app/frame/MainFrame.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/input/Input.h"
#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugString.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/util/GameLog.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuApi.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

constexpr const char* kIgnoredStorageFolder = "/root/data/tolvan/";
constexpr const char* kViewServiceName = "zym";
// The two literals join into one key, "_app_sys__sys_1st_boot", with two underscores in the
// middle.
constexpr const char* kFirstBootKey =
    "_app_sys_"
    "_sys_1st_boot";

} // namespace

MainFrame* MainFrame::instance = nullptr;

MainFrame::MainFrame(std::int32_t width, std::int32_t height)
{
    // Set before the rest, so that code called from here on already finds the frame; its
    // guiManager_ is still null until the manager is made below.
    instance = this;
    services::GameFrameServices::install(this);

    // Local files under the data tree stand in for packed ones only with
    // developer support; a release build must read its packs.
    ignoredStoragePath_ = dravel::fw::util::EnginePaths::dataPath().value_or("") + kIgnoredStorageFolder;
    // Without a loaded configuration the && gives false; the default of true counts only once one
    // is loaded.
    developerSupport_ = DravelConfig::getInstance().isLoaded() && DravelConfig::getAppBool("developer_support", true);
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
            // As the engine's menus: a window's focused button takes the
            // decide key from keyboard and pad, through the pad navigation pass.
            guiManager_->setPadFocusNavigation(true);
            menu::MenuApi::setGuiManager(guiManager_);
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
    debug::DebugString::setDrawingSize(width, height);
}

MainFrame::~MainFrame()
{
    // The view thread enters views into viewMap_, and a std::thread still joinable at its
    // destruction ends the program, so both threads end before anything is taken down.
    joinThreads();
    // A window closed while a scene still runs (or starts): its frame lets go
    // of its layouts while the GUI manager that made them is still there.
    deleteChild();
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
        menu::MenuApi::setGuiManager(nullptr);
        // From here gameGuiManager() in the frame base returns null, so a late unloadMenus() only
        // clears its own list.
        guiManager_ = nullptr;
    }
    if (!developerSupport_) {
        MIREL_LOG_DEBUG("<FileUtil::addIgnoreLocalStoragePath(%s)>", ignoredStoragePath_.c_str());
        dravel::fw::util::FileUtil::removeIgnoreLocalStoragePath(ignoredStoragePath_);
    }
    // A second frame made before this one ends has already replaced the pointer, so only this
    // frame's own entry is cleared. The members are destroyed after this body and no longer find
    // this frame here.
    if (instance == this) {
        instance = nullptr;
    }
    if (services::GameFrameServices::installed() == this) {
        services::GameFrameServices::install(nullptr);
    }
}

bool MainFrame::storyPlayActive() const
{
    return story::StoryPlayController::instance() != nullptr;
}

bool MainFrame::isFirstBoot() const
{
    if (noCheckFirstBoot_) {
        return false;
    }
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    // No database counts as not the first boot; a database without the key reads as 0 and counts
    // as the first.
    return database != nullptr && database->getInteger(kFirstBootKey, 0) == 0;
}

void MainFrame::setHandoverSound(std::shared_ptr<tvn::sound::SoundObject> sound)
{
    handoverSound_ = std::move(sound);
}

void MainFrame::setInputLocked(bool locked)
{
    if (locked == inputLocked_) {
        return;
    }
    if (viewService_) {
        viewService_->system().setInputLocked(locked);
    }
    if (guiManager_ != nullptr) {
        guiManager_->setTouchLocked(locked);
        // The two switches run opposite ways: locking passes true to setTouchLocked and false to
        // setInputEnabled.
        guiManager_->setInputEnabled(!locked);
    }
    if (dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance()) {
        // Locks the actions and the digital state together.
        input->setInputLocked(locked);
    }
    inputLocked_ = locked;
    touchLocked_ = locked;
}

// --- HID routing -------------------------------------------------------------

template <class Call>
void MainFrame::offerToFrames(Call&& call)
{
    // Starts at this frame's child and goes from parent to child: with A, B and C in the chain and
    // B returning true, C is not asked. The next child is read after the call, so a frame that
    // returns false must still exist.
    for (FrameBase* frame = child(); frame != nullptr; frame = frame->child()) {
        if (call(*frame)) {
            return;
        }
    }
}

void MainFrame::onHidTouchBegin(const int* xs, const int* ys, int count, int mouseCode)
{
    if (touchLocked_) {
        return;
    }
    // The debug menu gets the content area's offset along with the coordinates; the frames get the
    // same coordinates without it.
    if (debug::DebugMenuManager* menu = debug::DebugMenuManager::instance();
        menu != nullptr && menu->onTouchBegin(xs, ys, count, contentRect_.x, contentRect_.y)) {
        return;
    }
    offerToFrames([&](FrameBase& frame) { return frame.onTouchBegin(xs, ys, count, mouseCode); });
}

void MainFrame::onHidTouchEnd(const int* xs, const int* ys, int count, int mouseCode)
{
    // The lock drops ends as well as begins, so a touch begun before it may end unseen; a frame
    // can't count on an end for each begin.
    if (touchLocked_) {
        return;
    }
    if (debug::DebugMenuManager* menu = debug::DebugMenuManager::instance();
        menu != nullptr && menu->onTouchEnd(xs, ys, count, contentRect_.x, contentRect_.y)) {
        return;
    }
    offerToFrames([&](FrameBase& frame) { return frame.onTouchEnd(xs, ys, count, mouseCode); });
}

void MainFrame::onHidTouchCancel(const int* xs, const int* ys, int count)
{
    if (touchLocked_) {
        return;
    }
    if (debug::DebugMenuManager* menu = debug::DebugMenuManager::instance();
        menu != nullptr && menu->onTouchCancel(xs, ys, count, contentRect_.x, contentRect_.y)) {
        return;
    }
    offerToFrames([&](FrameBase& frame) { return frame.onTouchCancel(xs, ys, count); });
}

void MainFrame::onHidTouchMove(const int* xs, const int* ys, int count)
{
    if (touchLocked_) {
        return;
    }
    if (debug::DebugMenuManager* menu = debug::DebugMenuManager::instance();
        menu != nullptr && menu->onTouchMove(xs, ys, count, contentRect_.x, contentRect_.y)) {
        return;
    }
    // Nothing here keeps who took the begin: each move is offered anew from the top, so a frame
    // that follows a drag must go by its own state.
    offerToFrames([&](FrameBase& frame) { return frame.onTouchMove(xs, ys, count); });
}

void MainFrame::onHidCursorMove(int x, int y, int buttons)
{
    // Tests inputLocked_, not touchLocked_: touches locked on their own leave the cursor, wheel
    // and keys working.
    if (!inputLocked_) {
        offerToFrames([&](FrameBase& frame) { return frame.onPointerMove(x, y, buttons); });
    }
}

void MainFrame::onHidScroll(float delta)
{
    if (!inputLocked_) {
        offerToFrames([&](FrameBase& frame) { return frame.onWheel(delta); });
    }
}

void MainFrame::onHidCursorEnter()
{
    if (!inputLocked_) {
        offerToFrames([](FrameBase& frame) { return frame.onSignalA(); });
    }
}

void MainFrame::onHidCursorLeave()
{
    if (!inputLocked_) {
        offerToFrames([](FrameBase& frame) { return frame.onSignalB(); });
    }
}

void MainFrame::onHidKeyDown(int key, int modifiers)
{
    if (!inputLocked_) {
        // Goes to this frame's own onHidEventA instead of through offerToFrames, with a fixed 0 as
        // the third argument.
        onHidEventA(key, modifiers, 0);
    }
}

void MainFrame::onHidKeyUp(int key, int modifiers)
{
    if (!inputLocked_) {
        onHidEventB(key, modifiers, 0);
    }
}

// The engine's value event: the game ignores it.
void MainFrame::onHidChar(unsigned) {}

void MainFrame::onHidMiddleDown(const int* xs, const int* ys, int count, int mouseCode)
{
    if (!inputLocked_) {
        // The middle button has its own frame call, is not offered to the debug menu and obeys the
        // input lock, not the touch lock.
        offerToFrames([&](FrameBase& frame) { return frame.onAltTouchBegin(xs, ys, count, mouseCode); });
    }
}

void MainFrame::onHidMiddleUp(const int* xs, const int* ys, int count, int mouseCode)
{
    if (!inputLocked_) {
        offerToFrames([&](FrameBase& frame) { return frame.onAltTouchEnd(xs, ys, count, mouseCode); });
    }
}

} // namespace mirel::app::frame
