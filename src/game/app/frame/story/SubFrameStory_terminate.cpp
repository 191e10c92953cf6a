// onTerminate: the resumable teardown of the story frame, in the order the
// menus, the scenario runtime and the loader must let go of each other.
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/StoryResidentSounds.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::frame::story {

using storyframe::mainFrame;

// Returns 0 while something is still pending and 1 when the teardown is done, so it must be called
// again until it returns 1. Each step stores the next number in termStep_ before falling through;
// a later wait then resumes at its own step without repeating earlier ones. With nothing to wait
// for, one call runs from step 0 to the end.
std::int32_t SubFrameStory::onTerminate()
{
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    switch (termStep_) {
    case 0:
        if (firstBootLock_) {
            if (std::int32_t* lock = app::story::uiLockWord()) {
                *lock &= ~app::story::kUiLockStoryMenu;
            }
        }
        unloadResidentSounds();
        // Its list and buttons let go of the menu before the layout goes.
        menuControl_.onTerm();
        menuControl_.releaseLayout();
        termStep_ = 1;
        [[fallthrough]];
    case 1:
        // A result of 0 means menus are still closing. Their layouts are released only after that,
        // and the menus are unloaded last.
        if (menu::MenuApi::closeAll() == 0) {
            return 0;
        }
        releaseMenuLayouts();
        unloadMenus();
        if (mainFrame().sysMessageManager_ != nullptr) {
            mainFrame().sysMessageManager_->setJointBehavior(nullptr);
        }
        termStep_ = 2;
        [[fallthrough]];
    case 2:
        if (media::MediaManager* media = mainFrame().mediaManager(); media != nullptr && media->isMoviePlaying()) {
            media->closeMovie();
        }
        // When an exit autosave starts, the call ends here and the next one polls it in step 3.
        // Otherwise termStep_ becomes 5, which makes the shared check below pass without waiting.
        if (autosaveForExit()) {
            termStep_ = 3;
            return 0;
        }
        termStep_ = 5;
        [[fallthrough]];
    case 3:
    case 4:
        // The exit autosave and the system data are written before the
        // scenario runtime goes; without an exit autosave there is no wait.
        if (termStep_ != 5 && !finishExitSave()) {
            return 0;
        }
        termStep_ = 5;
        [[fallthrough]];
    case 5:
        krkrz::Kag::terminate();
        if (loader != nullptr) {
            loader->abortDownloads();
        }
        termStep_ = 6;
        [[fallthrough]];
    case 6:
        if (loader != nullptr) {
            // The abort does not have to take effect at once, so downloads are waited for first,
            // then the queued requests are cancelled.
            if (loader->isDownloading()) {
                return 0;
            }
            loader->cancelPendingRequests();
        }
        termStep_ = 7;
        [[fallthrough]];
    case 7:
        if (loader != nullptr) {
            if (loader->hasPendingWork()) {
                return 0;
            }
            // The listener is removed only when the loader has no work left that could still
            // report to it.
            loader->setDownloadListener(nullptr);
        }
        termStep_ = 8;
        [[fallthrough]];
    case 8:
        if (loader != nullptr) {
            loader->requestUnloadAll();
        }
        gamedata::cmn::GameDataRoot::instance()->context.reset();
        app::story::rootvalues::resetPlayModeBlock();
        termStep_ = 9;
        [[fallthrough]];
    case 9:
        // Waits for the unloading requested in step 8, so the frame does not report its end while
        // the loader is still working.
        if (loader != nullptr && loader->hasPendingWork()) {
            return 0;
        }
        termStep_ = 10;
        [[fallthrough]];
    default:
        break;
    }
    // Reached only when no step has returned early, so this final reset runs once per teardown.
    MainFrame& frame = mainFrame();
    frame.setInputLocked(false);
    app::story::rootvalues::flagsWord() = 0;
    app::story::rootvalues::resetPlayValues();
    krkrz::Kag::setSkipRequest(0);
    // A locked fade is left as it is, so the screen keeps its current cover after the story ends.
    if (!frame.fadeLocked_) {
        if (vfx::VfxManager* fades = vfx::VfxManager::instance()) {
            fades->resetFade();
        }
    }
    StoryPlayController::destroyInstance();
    // Step 0 may still clear a bit in this word, so it is deleted only at the end.
    app::story::deleteUiLockWord();
    // Back to the first step, so that a later teardown of the same object starts from the
    // beginning.
    termStep_ = 0;
    return 1;
}

// Called in step 1, after the menus have closed and before they are unloaded. menuControl_ already
// released its layout in step 0 and is released again here, so releaseLayout must accept a
// repeated call.
void SubFrameStory::releaseMenuLayouts()
{
    menu::MenuBase* const order[] = {&menuStory_,  &menuStoryMain_, &menuStoryPlayer_, &menuHistory_,
                                     &menuConfig_, &menuControl_,   &menuLoad_,        &menuSave_,
                                     &menuTalvek_, &menuWeapon_,    &menuKeyGuide_,    &menuFlowchart_};
    for (menu::MenuBase* menu : order) {
        menu->releaseLayout();
    }
}

} // namespace mirel::app::frame::story
