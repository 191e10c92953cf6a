// onInitialize and onTerminate: resumable, one sub-step a call. A first boot
// without saved games loads no layout at all; the story starts at once.
#include "dravel/fw/db/Database.h"
#include "game/app/frame/title/SubFrameTitle.h"
#include "game/app/frame/title/SubFrameTitle_local.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/base/ScopeTimer.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame::title {

using namespace titleframe;

namespace {

// Brings the title up and takes it down through two step counters, initStep_ and termStep_, that
// keep the place between calls; a 0 result asks for another call. Start-up runs on through its
// steps until something is not ready: saves idle, save list read, menus started, workers finished.
// What it acquires, such as the message target, the download listener and the loader's download
// permission, is given back on termination. Both counters return to 0 at the end, so the frame can
// be entered again.
constexpr double kLoadMenuLogAboveMs = 10.0;
constexpr double kMilliseconds = 1000.0;

void flushPendingLayouts()
{
    // Stand-in: the GUI manager's pending-layout flush plugs in here; the
    // manager loads each layout at once, so nothing is pending.
}

// Passing null detaches the frame, which onTerminate does so the message manager keeps no pointer
// to it. Without a manager nothing happens.
void setMessageTarget(tvn::gui::IGuiBehavior* target)
{
    if (const auto& messages = mainFrame().sysMessageManager_) {
        messages->setJointBehavior(target);
    }
}

} // namespace

// A missing database counts as idle, so start-up does not wait for one that does not exist.
bool SubFrameTitle::saveIdle() const
{
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    return (database == nullptr || !database->isBusy()) && !saveload::saveloadBusy();
}

bool SubFrameTitle::hasSaveData() const
{
    // The ready test must stay first: it keeps the list and slot queries from running before the
    // list exists. A filled extra slot 0 or 1 counts as save data even when the list is empty.
    return saveload::saveloadListReady() && (!saveload::SaveloadManager::instance()->gameDataList().empty() ||
                                             saveload::SaveloadManager::instance()->hasExSlotData(0) ||
                                             saveload::SaveloadManager::instance()->hasExSlotData(1));
}

std::int32_t SubFrameTitle::onInitialize()
{
    for (;;) {
        switch (initStep_) {
        case 0:
            initStep_ = 1;
            break;
        case 1:
            // Provisional until step 3 decides; a termination before then takes the full teardown
            // path.
            menusLoaded_ = true;
            firstBoot_ = mainFrame().isFirstBoot();
            if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
                keys->setMenuMode();
            }
            if (!firstBoot_) {
                // finishInit pops this mark under the same firstBoot_ test, so the flag must not
                // change in between.
                pushWaiting(false);
            }
            initStep_ = 2;
            break;
        case 2:
            if (!saveIdle()) {
                return 0;
            }
            if (!saveload::saveloadListReady()) {
                if (auto* saves = saveload::SaveloadManager::instance()) {
                    saves->initGameDataList();
                }
            }
            initStep_ = 3;
            break;
        case 3:
            // Asked again because setting up the list in step 2 may itself have started save work.
            if (!saveIdle()) {
                return 0;
            }
            // Only a first boot with no save data gives false; a first boot that finds a save
            // still needs the menus for its question.
            menusLoaded_ = !firstBoot_ || hasSaveData();
            initStep_ = 4;
            break;
        case 4:
            // A false result leaves initStep_ at 4, so the next call tries again.
            if (menusLoaded_ && !startMenus()) {
                return 0;
            }
            initStep_ = 5;
            break;
        default:
            return finishInit() ? 1 : 0;
        }
    }
}

bool SubFrameTitle::startMenus()
{
    // Comes before any other work, so a retry after 0 repeats no layout load.
    if (menu::MenuApi::initialize() == 0) {
        return false;
    }
    if (firstBoot_) {
        flushPendingLayouts();
        setMessageTarget(this);
        // A first boot needs just the dialog layout, for the question CONTINUE_CONFIRM asks; the
        // title's layouts and the download listener are skipped.
        loadMenu("dialog");
        changeView("title");
        return true;
    }
    const krkrz::ScopeTimer timer("<SubFrameTitle::onInitialize::loadmenu> %g ms", kMilliseconds, kLoadMenuLogAboveMs);
    flushPendingLayouts();
    setMessageTarget(this);
    for (const char* layout : titleLayouts) {
        loadMenu(layout);
    }
    if (const auto loader = loader::Loader::getInstance()) {
        loader->setDownloadListener(this);
    }
    return true;
}

bool SubFrameTitle::finishInit()
{
    // The chain stops at the first unfinished worker. Everything below runs once all four are
    // done, so the waiting mark is popped a single time.
    if (menuFlowchart_.finishWorker() == 0 || menuLoad_.finishWorker() == 0 || menuMusic_.finishWorker() == 0 ||
        menuLibrary_.finishWorker() == 0) {
        return false;
    }
    if (!firstBoot_) {
        popWaiting();
    }
    // The flag pairs one enableDownloads with one disableDownloads in onTerminate. Without a
    // loader it stays false and nothing is undone later.
    if (!loaderHeld_) {
        if (const auto loader = loader::Loader::getInstance()) {
            loader->enableDownloads();
            loaderHeld_ = true;
        }
    }
    // On a return to the gallery the main menu stays hidden; startStep opens the gallery page
    // instead.
    if (!firstBoot_ && returnToGallery() == 0) {
        showMenu("title", kMenuSeconds);
        changeView("title");
    }
    if (dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance()) {
        database->checkRemovedPatchVersionCheckerRestriction();
    }
    initStep_ = 0;
    setCursorHideDelay(kCursorHideAfterMouse);
    return true;
}

std::int32_t SubFrameTitle::onTerminate()
{
    switch (termStep_) {
    case 0: {
        // No layouts were loaded, so the menu teardown is skipped, but the loader still has to be
        // released in step 1.
        if (!menusLoaded_) {
            termStep_ = 1;
            return 0;
        }
        // A 0 keeps termStep_ where it is, so the layouts below are not released until closing is
        // done.
        if (menu::MenuApi::closeAll() == 0) {
            return 0;
        }
        menu::MenuBase* const order[] = {&menuCommonBg_,  &menuGallery_, &menuPicture_, &menuMovie_,      &menuMusic_,
                                         &menuFlowchart_, &menuTalvek_,  &menuWeapon_,  &menuEndingList_, &menuLibrary_,
                                         &menuLoad_,      &menuConfig_,  &menuTitle_};
        for (menu::MenuBase* owned : order) {
            // A menu still open (the settings after a language change) ends
            // as a close would end it, so no handler of it outlives it.
            if (owned->isOpen() && owned->layout() != nullptr) {
                owned->onTerm();
            }
            owned->releaseLayout();
        }
        // Runs after the menus have let go of their layouts; the layout cache is cleared last,
        // once nothing here holds one.
        unloadMenus();
        if (media::MediaManager* media = mainFrame().mediaManager()) {
            media->stopMovie();
            media->closeMovie();
        }
        setMessageTarget(nullptr);
        if (tvn::gui::GuiManager* gui = mainFrame().guiManager_) {
            gui->clearLayoutCache();
        }
        termStep_ = 1;
        return 0;
    }
    case 1: {
        const auto loader = loader::Loader::getInstance();
        // The listener stays set while a download runs, so its finish or error can still reach
        // this frame and close the dialog.
        if (loader != nullptr && loader->isDownloading()) {
            return 0;
        }
        if (loader != nullptr) {
            if (loaderHeld_) {
                // Also clears the abort flag.
                loader->disableDownloads();
                loaderHeld_ = false;
            }
            loader->setDownloadListener(nullptr);
        }
        termStep_ = 2;
        return 0;
    }
    default:
        termStep_ = 0;
        return 1;
    }
}

} // namespace mirel::app::frame::title
