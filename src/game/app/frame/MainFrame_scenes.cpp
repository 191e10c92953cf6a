// The scene state machine: one scene at a time, each a sub-frame driven by
// the root's runner; the sub-frame's exit code and the game data choose the
// next scene. A transition marked same-update dispatches the new state
// within this update; the others take effect on the next one.
#include <chrono>

#include "dravel/fw/platform/FreedMemory.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/frame/SceneState.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/media/MediaManager.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "hiscore/HiScore.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame {
namespace {

constexpr float kNoticeSeconds = 3.0f;
constexpr const char* kNewRouteNotice = "string_msg_newroute";
constexpr const char* kAutosaveNotice = "string_msg_autosave";
constexpr const char* kRouteAchievement = "achievement_0003";
// Where the title's unexpected exit code is reported from.
constexpr const char* kTitleAssertFile = "src/game/app/frame/MainFrame";
constexpr std::int32_t kTitleAssertLine = 1306;
constexpr std::int32_t kLayout720 = 0;
constexpr std::int32_t kLayout960 = 1;
// The title's result after a confirmed language change.
constexpr std::int32_t kTitleLanguageChanged = 7;
// The bound on the wait for the language's tables (a hang is logged).
constexpr std::chrono::milliseconds kLocaleReloadTimeout{30000};
// Endings that send the game back into the story, with their route.
constexpr std::int32_t kYunnEpilogueEnding = 2;
constexpr std::int32_t kYunnRoute = 1;
constexpr std::int32_t kBrummelEpilogueEnding = 5;
constexpr std::int32_t kBrummelRoute = 5;

// Scenes whose negative runner result ends the update with it.
bool failsOnError(std::int32_t state)
{
    return state == SCENE_DEBUG_TOP || state == SCENE_TITLE || state == SCENE_STORY ||
           (state >= SCENE_DEBUG_STORY && state <= SCENE_GUI_TEST);
}

} // namespace

MainFrame::SceneStep MainFrame::goTo(std::int32_t state, SceneStep how)
{
    if (state == SCENE_TITLE && sceneState_ != SCENE_TITLE && sceneState_ != SCENE_TITLE_PREPARE) {
        // The scene before has been torn down: its pictures leave the GUI's
        // cache, and what it freed goes back to the system before the title
        // settles.
        if (guiManager_ != nullptr) {
            guiManager_->releaseUnusedTextures();
        }
        dravel::fw::platform::returnFreedMemory();
    }
    if (state == SCENE_TITLE) {
        // After a language change (in the title or the story) the tables
        // with locale copies are read again before the title's menus read
        // them; with the language unchanged nothing is loaded.
        if (auto* epk = gamedata::ResidentEpk::instance()) {
            epk->reloadLocaleTables(kLocaleReloadTimeout);
        }
    }
    sceneState_ = state;
    return how;
}

void MainFrame::useLayout(std::int32_t mode)
{
    if (layoutMode_ == mode) {
        return;
    }
    const std::int32_t size = mode == kLayout960 ? 960 : 720;
    if (guiManager_ != nullptr) {
        guiManager_->setAspectLimits(-1, -1, size, size);
    }
    layoutMode_ = mode;
}

void MainFrame::enterScene(std::int32_t state)
{
    if (state == SCENE_SHRINE || state == SCENE_MINIGAME_A || state == SCENE_MINIGAME_B) {
        useLayout(kLayout960);
    }
    goTo(state);
}

void MainFrame::showNotice(const char* name)
{
    if (sysMessageManager_) {
        sysMessageManager_->addMessage(name, false, kNoticeSeconds);
    }
}

std::int32_t MainFrame::runSceneFrame(float dt)
{
    const FrameBase::ChildFactory* make = sceneFrames_.factory(sceneState_);
    if (make == nullptr) {
        return 0;
    }
    // While the game quits no scene frame is started: with nothing to wind
    // down the runner's quit result comes at once (a running frame is wound
    // down by the runner itself).
    const std::int32_t result = quitRequested() && child() == nullptr ? kRunQuit : runSubFrame(dt, *make);
    // The runner's quit results end a quitting game normally: they end the
    // update but are no error for termination to report.
    const bool quitEnded = quitRequested() && (result == kRunQuit || result == kRunAfterQuit);
    if (result < 0 && failsOnError(sceneState_)) {
        failedResult_ = result;
        if (!quitEnded) {
            lastError_ = result;
        }
    }
    return result;
}

MainFrame::SceneStep MainFrame::runScene(float dt)
{
    for (;;) {
        if (sceneState_ < SCENE_BOOT || sceneState_ > SCENE_QUIT) {
            return SceneStep::stay;
        }
        sceneTrail_.push_back(sceneState_);
        const SceneStep step = [&] {
            switch (sceneState_) {
            case SCENE_BOOT:
                return bootScene();
            case SCENE_DEBUG_TOP:
                return debugTopScene(dt);
            case SCENE_DEBUG_STORY_ALIAS:
                return goTo(SCENE_DEBUG_STORY);
            case SCENE_TITLE_PREPARE:
                if (mediaManager_) {
                    mediaManager_->applyVolumes();
                }
                return goTo(SCENE_TITLE, SceneStep::sameUpdate);
            case SCENE_TITLE:
                return titleScene(dt);
            case SCENE_ENDING:
                return endingScene(dt);
            case SCENE_STORY:
                return storyScene(dt);
            case SCENE_CONTINUE:
                if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
                    const saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
                    const auto [slot, kind] =
                        saves != nullptr ? saves->getLatestSaveData() : saveload::SlotAddress{-1, -1};
                    gamedata::flowdata::continueSlot(*root) = slot;
                    gamedata::flowdata::continueKind(*root) = kind;
                }
                return goTo(SCENE_STORY);
            case SCENE_WAIT_SAVE:
                return saveload::saveloadBusy() ? SceneStep::stay : goTo(SCENE_TITLE);
            case SCENE_QUIT:
                return SceneStep::quit;
            default:
                break;
            }
            // The scenes that only run their frame and move on.
            const std::int32_t result = runSceneFrame(dt);
            if (result < 0 && failsOnError(sceneState_)) {
                return SceneStep::fail;
            }
            if (result == 0) {
                return SceneStep::stay;
            }
            switch (sceneState_) {
            case SCENE_MEMORY:
                // The back choice (code 2) returns to the title, which must
                // not send the game straight back here.
                if (result > 0 && childResult() == 2) {
                    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
                        gamedata::flowdata::memoryRequest(*product) = 0;
                    }
                    return goTo(SCENE_TITLE);
                }
                return goTo(SCENE_STORY);
            case SCENE_GALLERY:
                return goTo(result > 0 && childResult() == 2 ? SCENE_STORY : SCENE_TITLE);
            case SCENE_DEBUG_STORY:
                return goTo(SCENE_STORY);
            case SCENE_MOVIE_TEST:
            case SCENE_SOUND_TEST:
            case SCENE_GUI_TEST:
                return goTo(SCENE_DEBUG_TOP);
            default: // the shrine and the two placeholder minigames
                useLayout(kLayout720);
                return goTo(SCENE_TITLE);
            }
        }();
        if (step != SceneStep::sameUpdate) {
            return step;
        }
    }
}

MainFrame::SceneStep MainFrame::bootScene()
{
    if (debug::storyDebug()) {
        return goTo(SCENE_DEBUG_STORY, SceneStep::sameUpdate);
    }
    if (debug::debugStoryContinue()) {
        return goTo(SCENE_CONTINUE, SceneStep::sameUpdate);
    }
    if (!debug::debugMenuStart().empty()) {
        return goTo(SCENE_TITLE_PREPARE, SceneStep::sameUpdate);
    }
    if (!debug::debugReadKs() && launchJump_) {
        if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
            gamedata::flowdata::debugJump(*root) = {launchRoute_, launchDay_, launchIndex_, launchLine_};
        }
        return goTo(SCENE_STORY, SceneStep::sameUpdate);
    }
    return goTo(SCENE_DEBUG_TOP, SceneStep::sameUpdate);
}

MainFrame::SceneStep MainFrame::debugTopScene(float dt)
{
    if (tool::TimelineRecorder::getInstance()->isRecording()) {
        return goTo(SCENE_STORY);
    }
    if (!debugTopEnabled_) {
        return goTo(SCENE_TITLE_PREPARE, SceneStep::sameUpdate);
    }
    const std::int32_t result = runSceneFrame(dt);
    if (result < 0) {
        return SceneStep::fail;
    }
    if (result == 0) {
        return SceneStep::stay;
    }
    switch (childResult()) {
    case 1:
        return goTo(SCENE_TITLE_PREPARE);
    case 2:
        return goTo(SCENE_DEBUG_STORY);
    case 3:
        useLayout(kLayout960);
        return goTo(SCENE_SHRINE);
    case 4:
        useLayout(kLayout960);
        return goTo(SCENE_MINIGAME_A);
    case 5:
        useLayout(kLayout960);
        return goTo(SCENE_MINIGAME_B);
    case 6:
        return goTo(SCENE_ENDING);
    case 7:
        return goTo(SCENE_MOVIE_TEST);
    case 8:
        return goTo(SCENE_SOUND_TEST);
    default:
        return goTo(SCENE_DEBUG_TOP);
    }
}

MainFrame::SceneStep MainFrame::titleScene(float dt)
{
    if (tool::TimelineRecorder::getInstance()->isRecording()) {
        return goTo(SCENE_STORY);
    }
    if (auto* bot = debug::DebugStoryBot::running(); bot != nullptr && bot->continueAtTitle()) {
        return goTo(SCENE_STORY);
    }
    if (const std::int32_t ending = debug::debugEnding(); ending >= 0) {
        if (auto* root = gamedata::cmn::GameDataRoot::instance()) {
            gamedata::flowdata::endingNumber(*root) = ending;
        }
        storyRunning_ = false;
        return goTo(SCENE_ENDING);
    }
    const std::int32_t result = runSceneFrame(dt);
    if (result < 0) {
        return SceneStep::fail;
    }
    if (result == 0) {
        return SceneStep::stay;
    }
    if (exitRequested_) {
        goTo(SCENE_QUIT);
        return SceneStep::quit;
    }
    if (auto* product = gamedata::zym::GameDataRoot::instance()) {
        if (gamedata::flowdata::memoryRequest(*product) != 0) {
            return goTo(SCENE_MEMORY);
        }
        if (gamedata::flowdata::galleryRequest(*product) != 0) {
            return goTo(SCENE_GALLERY);
        }
    }
    switch (childResult()) {
    case 1:
        return goTo(SCENE_STORY);
    case 2:
        return goTo(SCENE_CONTINUE);
    case 3:
        return goTo(SCENE_GALLERY);
    case 4:
        useLayout(kLayout960);
        return goTo(SCENE_SHRINE);
    case 5:
        useLayout(kLayout960);
        return goTo(SCENE_MINIGAME_A);
    case 6:
        useLayout(kLayout960);
        return goTo(SCENE_MINIGAME_B);
    case kTitleLanguageChanged:
        // A new title visit: its menus are read in the new language.
        return goTo(SCENE_TITLE);
    default:
        // The title runner starts a new title frame on the next update.
        debug::DebugAssert::assertFailed(kTitleAssertFile, kTitleAssertLine, "false");
        return SceneStep::stay;
    }
}

MainFrame::SceneStep MainFrame::endingScene(float dt)
{
    // Any non-zero result, a failure included, ends the ending scene.
    if (runSceneFrame(dt) == 0) {
        return SceneStep::stay;
    }
    auto* common = gamedata::cmn::GameDataRoot::instance();
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (common == nullptr || product == nullptr) {
        return goTo(SCENE_TITLE);
    }
    const bool pending = gamedata::flowdata::endingPending(*common) != 0;
    const std::int32_t ending = gamedata::flowdata::endingNumber(*common);
    // An epilogue ending goes on in the story; the ending values stay for it.
    if (pending && ending == kYunnEpilogueEnding) {
        gamedata::flowdata::currentRoute(*product) = kYunnRoute;
        return goTo(SCENE_STORY);
    }
    if (pending && ending == kBrummelEpilogueEnding) {
        gamedata::flowdata::currentRoute(*product) = kBrummelRoute;
        return goTo(SCENE_STORY);
    }
    const bool normalPlay = gamedata::flowdata::playModeFlags(*common) == 0;
    if (normalPlay) {
        if (gamedata::flowdata::newRouteNotice1(*product) != 0) {
            gamedata::flowdata::newRouteNotice1(*product) = 0;
            showNotice(kNewRouteNotice);
        } else if (gamedata::flowdata::newRouteNotice2(*product) != 0) {
            gamedata::flowdata::newRouteNotice2(*product) = 0;
            showNotice(kNewRouteNotice);
        }
    }
    gamedata::flowdata::endingNumber(*common) = -1;
    gamedata::flowdata::endingPending(*common) = 0;
    if (normalPlay) {
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->saveSystemDataAsync(true);
        }
        return goTo(SCENE_WAIT_SAVE);
    }
    return goTo(SCENE_TITLE);
}

MainFrame::SceneStep MainFrame::storyScene(float dt)
{
    storyRunning_ = true;
    const std::int32_t result = runSceneFrame(dt);
    if (result < 0) {
        storyRunning_ = false;
        return SceneStep::fail;
    }
    if (result == 0) {
        return SceneStep::stay;
    }
    if (exitRequested_) {
        goTo(SCENE_QUIT);
        return SceneStep::quit;
    }
    auto* common = gamedata::cmn::GameDataRoot::instance();
    auto* product = gamedata::zym::GameDataRoot::instance();
    if (common == nullptr || product == nullptr) {
        storyRunning_ = false;
        return goTo(SCENE_TITLE);
    }
    if (gamedata::flowdata::endingPending(*common) != 0) {
        storyRunning_ = false;
        return goTo(SCENE_ENDING);
    }
    if (gamedata::flowdata::hasContinue(*common) || gamedata::flowdata::pendingJump(*common) >= 0 ||
        gamedata::flowdata::flowJump(*common)[0] >= 0) {
        return goTo(SCENE_STORY);
    }
    if (gamedata::flowdata::newRouteNotice1(*product) != 0) {
        gamedata::flowdata::newRouteNotice1(*product) = 0;
        showNotice(kNewRouteNotice);
    } else if (gamedata::flowdata::newRouteNotice2(*product) != 0) {
        gamedata::flowdata::newRouteNotice2(*product) = 0;
        showNotice(kNewRouteNotice);
    } else if (gamedata::flowdata::autosaveNotice(*product) != 0) {
        gamedata::flowdata::autosaveNotice(*product) = 0;
        showNotice(kAutosaveNotice);
    }
    if ((gamedata::flowdata::systemFlags(*product) & gamedata::flowdata::kAchievement3Bit) != 0) {
        hiscore::unlockAchievement(kRouteAchievement);
    }
    blankUntilReady_ = false;
    storyRunning_ = false;
    if (gamedata::flowdata::playModeFlags(*common) == 0) {
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->saveSystemDataAsync(true);
        }
        return goTo(SCENE_WAIT_SAVE);
    }
    return goTo(SCENE_TITLE);
}

} // namespace mirel::app::frame
