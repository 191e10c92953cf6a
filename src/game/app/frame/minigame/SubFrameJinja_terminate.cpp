// onTerminate: the resumable teardown of the shrine scene, in the order the
// menus, the save data, the scenario runtime and the loader must let go of
// each other. A wait on the save manager or the loader gives up after the
// time-out and goes on, so a stuck worker cannot hold the way back to the
// title.
#include <chrono>
#include <memory>

#include "game/app/frame/minigame/SubFrameJinja.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/StoryResidentSounds.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame::minigame {

using story::storyframe::mainFrame;

// Tells whether a step may go on, either because the work ended or because waitTimeout_ has
// passed; the caller cannot tell which, only the log can. All waits share waiting_ and waitStart_,
// so both ways out clear waiting_ and the next wait starts its own clock.
bool SubFrameJinja::waitOver(bool busy, const char* what)
{
    if (!busy) {
        waiting_ = false;
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    // The clock starts at the first busy call and is not moved by later ones, or the time-out
    // would never be reached.
    if (!waiting_) {
        waiting_ = true;
        waitStart_ = now;
    }
    if (now - waitStart_ < waitTimeout_) {
        return false;
    }
    MIREL_LOG_ERROR("<SubFrameJinja::onTerminate::%s> timed out", what);
    waiting_ = false;
    return true;
}

// Returns 0 while something is still busy and 1 at the end. termStep_ moves on before each
// fall-through, so a call that resumes a wait does not repeat the finished steps, and ready steps
// all run in one call.
std::int32_t SubFrameJinja::onTerminate()
{
    // May be null. The loader waits then count as over at once and the loader calls are skipped.
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    switch (termStep_) {
    case 0:
        story::unloadResidentSounds();
        menuControl_.close();
        termStep_ = 1;
        [[fallthrough]];
    case 1: {
        // While this gives 0 the step is tried again on the next call, without unloading the
        // sounds a second time.
        if (menu::MenuApi::closeAll() == 0) {
            return 0;
        }
        menu::MenuBase* const ended[] = {&menuStory_,   &menuStoryMain_, &menuStoryPlayer_,
                                         &menuHistory_, &menuConfig_,    &menuControl_};
        for (menu::MenuBase* menu : ended) {
            menu->onTerm();
            menu->releaseLayout();
        }
        if (mainFrame().sysMessageManager_ != nullptr) {
            // Takes back the scene pointer that initMenus gave out.
            mainFrame().sysMessageManager_->setJointBehavior(nullptr);
        }
        unloadMenus();
        termStep_ = 2;
        [[fallthrough]];
    }
    case 2:
        if (auto* saves = saveload::SaveloadManager::instance()) {
            // Started in a step of its own, so that the wait in step 3 can be repeated without
            // starting another save.
            saves->saveSystemDataAsync(true);
        }
        termStep_ = 3;
        [[fallthrough]];
    case 3:
        if (!waitOver(saveload::saveloadBusy(), "saveload")) {
            return 0;
        }
        termStep_ = 4;
        [[fallthrough]];
    case 4:
        // Reached only when the save is no longer busy or its wait has timed out.
        krkrz::Kag::terminate();
        if (loader != nullptr) {
            loader->abortDownloads();
        }
        termStep_ = 5;
        [[fallthrough]];
    case 5:
        if (!waitOver(loader != nullptr && loader->isDownloading(), "download")) {
            return 0;
        }
        if (loader != nullptr) {
            // Gives back the count from initMenus only if one was taken, and clearing the flag
            // keeps it from being given back twice.
            if (loaderHold_) {
                // Also clears the abort flag.
                loader->disableDownloads();
                loaderHold_ = false;
            }
            loader->cancelPendingRequests();
        }
        termStep_ = 6;
        [[fallthrough]];
    case 6:
        // The same test serves twice: here for work left after the cancel, and in step 8 for the
        // unloading asked for in step 7.
        if (!waitOver(loader != nullptr && loader->hasPendingWork(), "loader")) {
            return 0;
        }
        if (loader != nullptr) {
            // The listener is removed after the wait, not before it.
            loader->setDownloadListener(nullptr);
        }
        termStep_ = 7;
        [[fallthrough]];
    case 7:
        if (loader != nullptr) {
            loader->requestUnloadAll();
        }
        if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
            root->context.reset();
        }
        termStep_ = 8;
        [[fallthrough]];
    case 8:
        if (!waitOver(loader != nullptr && loader->hasPendingWork(), "unload")) {
            return 0;
        }
        termStep_ = 9;
        [[fallthrough]];
    default:
        break;
    }
    MainFrame& frame = mainFrame();
    frame.setInputLocked(false);
    // Clears every flag in the word, including the starting flag that onInitialize set.
    app::story::rootvalues::flagsWord() = 0;
    if (frame.guiManager_ != nullptr) {
        frame.guiManager_->setInputEnabled(true);
    }
    // A locked fade is left as it stands.
    if (!frame.fadeLocked_) {
        if (vfx::VfxManager* fades = vfx::VfxManager::instance()) {
            fades->resetFade();
        }
    }
    story::StoryPlayController::destroyInstance();
    // Ready for another teardown of the same object.
    termStep_ = 0;
    return 1;
}

} // namespace mirel::app::frame::minigame
