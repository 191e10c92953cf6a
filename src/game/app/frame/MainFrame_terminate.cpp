// The game main frame's termination: one step per call, the managers of the
// start-up taken down in a fixed order.
#include <chrono>

#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/SoundManager.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugString.h"
#include "game/app/util/GameLog.h"
#include "game/app/debug/StoredDebugLog.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/loader/Loader.h"
#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/MenuWorkPool.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/util/TimerList.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::frame {
namespace {

// Step numbers without a case of their own (3, 4, 6, 7, 8 and 10) go through default and use up
// one call each. A termination that never waits thus takes 15 calls: 14 that return 0 and a last
// one that returns the result.
constexpr std::int32_t kLastStep = 14;

} // namespace

// Returns 0 while there is more to do, so the caller has to keep calling. A step that waits
// returns before the increment at the end, and the next call runs the same step again.
std::int32_t MainFrame::onTerminate()
{
    // Taken anew for each step, so the wait time-out limits one step and not the whole
    // termination.
    if (!stepEntered_) {
        stepStart_ = std::chrono::steady_clock::now();
        stepEntered_ = true;
    }
    switch (terminateStep_) {
    case 0:
        if (dravel::fw::io::hid::HidSys* hid = dravel::fw::io::hid::HidSys::getInstance(); hid && hidListening_) {
            hid->removeListener(this);
        }
        // Cleared so that a later start-up registers the listener again in finishInit.
        hidListening_ = false;
        if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
            for (const char* name : kUiSounds) {
                sound->unloadRequest({name});
            }
        }
        menu::MenuSoundPlayer::instance().stopMenuBgm(false);
        initialized_ = false;
        break;
    case 1:
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->deinitGameDataList();
        }
        break;
    case 2:
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->update();
        }
        if (saveload::saveloadBusy()) {
            // Shutdown goes on after the time-out: the save data is the
            // database's to finish, and the window must close.
            if (std::chrono::steady_clock::now() - stepStart_ < waitTimeout_) {
                // stepEntered_ stays true here, which keeps stepStart_ at the first entry;
                // otherwise every call would restart the time-out.
                return 0;
            }
            MIREL_LOG_ERROR("<MainFrame::onTerminate::%s> timed out", "saveload");
        }
        break;
    case 5:
        // buildDebugFont handed out a bare pointer to this texture, so it is withdrawn before the
        // texture is released.
        debug::DebugString::setFontTexture(nullptr);
        debugFontTexture_.release();
        break;
    case 9:
        input::GameKeyMap::destroy();
        break;
    case 11:
        if (mediaManager_) {
            mediaManager_->stopMovie();
            mediaManager_->closeMovie();
        }
        break;
    case 12:
        if (const auto loader = loader::Loader::getInstance()) {
            // A false result means asking again on the next call. After the time-out the step is
            // logged and left all the same, and the managers are then deleted.
            if (!loader->stopWorker()) {
                if (std::chrono::steady_clock::now() - stepStart_ < waitTimeout_) {
                    return 0;
                }
                MIREL_LOG_ERROR("<MainFrame::onTerminate::%s> timed out", "loader");
            }
        }
        break;
    case 13:
        deleteManagers();
        break;
    case kLastStep:
        // Back to the first step, so that another termination runs the whole sequence again.
        terminateStep_ = 0;
        stepEntered_ = false;
        return lastError_ < 0 ? lastError_ : 1;
    default:
        break;
    }
    ++terminateStep_;
    stepEntered_ = false;
    return 0;
}

// Runs in a single call. The order matters: the loading threads are joined before the objects they
// use go, and the media manager, which was built with the loader, goes before the loader is given
// up.
void MainFrame::deleteManagers()
{
    // A start-up that failed may have left a loading thread running.
    joinThreads();
    debug::DebugStoryBot::destroy();
    sysMessageManager_.reset();
    menu::MenuWorkPool::destroy();
    menu::StorySharedMap::destroy();
    util::TimerList::destroy();
    if (mediaManager_) {
        mediaManager_->finalize();
        mediaManager_.reset();
    }
    loader::Loader::setInstance(nullptr);
    saveload::SaveloadManager::destroy();
    debug::DebugMenuManager::destroy();
    vfx::VfxManager::destroy();
    // The pointer must be cleared after the delete: initManagers makes a new root only when
    // instance() is null, so a stale one would be kept and used. Deleting null does nothing, so a
    // start-up that failed early is fine too.
    delete gamedata::cmn::GameDataRoot::instance();
    gamedata::cmn::GameDataRoot::setInstance(nullptr);
    delete gamedata::zym::GameDataRoot::instance();
    gamedata::zym::GameDataRoot::setInstance(nullptr);
    // loadLocaleTables works on this object through a bare pointer, which is why its thread has to
    // be joined by now.
    delete gamedata::ResidentEpk::instance();
    gamedata::ResidentEpk::setInstance(nullptr);
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::GlBackend::install(nullptr);
    debug::StoredDebugLog::destroy();
}

} // namespace mirel::app::frame
