// onInitialize: the resumable start-up of the story frame. Step 5, the
// choice of the first scenario, is in SubFrameStory_start.cpp.
#include <cstdio>
#include <memory>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/frame/MainFrame.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/debug/DebugKeys.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/story/StoryUiLock.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/standin/KagTextTagStandIn.h"
#include "game/app/krkrz/base/ScopeTimer.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace mirel::app::frame::story {
namespace {

using storyframe::mainFrame;

// Steps that take longer than this (milliseconds) are logged.
constexpr double kLogAboveMs = 1.0;
constexpr double kMilliseconds = 1000.0;
// The three resident resource lists' UICONST labels and their load.
constexpr std::int32_t kResidentListCount = 3;
constexpr const char* kResidentListHint = "framecache";
constexpr std::int32_t kResidentListFlags = 33;
// The story starts as if the mouse were in use: its cursor hides after 5 s.
constexpr float kMouseCursorHideSeconds = 5.0f;

// A missing row leaves the value as it was, so the caller has to put the default in first.
void intTunable(const char* label, std::int32_t& value)
{
    if (const auto row = gamedata::GameDataUtil::findUiconst(label)) {
        value = row->int_value();
    }
}

// Works like intTunable. initResources assigns no defaults to the two timeline times, so without a
// row they keep the value they already had.
void floatTunable(const char* label, float& value)
{
    if (const auto row = gamedata::GameDataUtil::findUiconst(label)) {
        value = row->float_value();
    }
}

// Matched by popWaiting in finishInit. Both do nothing without an engine.
void pushWaiting()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->pushWaiting(false);
    }
}

void popWaiting()
{
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->popWaiting(1);
    }
}

} // namespace

// Returns 0 when a step has to wait and 1 when start-up is complete. initStep_ keeps the place
// between calls, so a waiting step runs again from its beginning next time, while finished steps
// follow one another within a single call.
std::int32_t SubFrameStory::onInitialize()
{
    for (;;) {
        switch (initStep_) {
        case 0:
        case 7:
        case 9:
            // These steps do no work and only lead on to the next one.
            ++initStep_;
            break;
        case 1: {
            const krkrz::ScopeTimer timer("<SubFrameStory::onInitialize::INIT> %g ms", kMilliseconds, kLogAboveMs);
            initResources();
            initStep_ = 2;
            break;
        }
        case 2: {
            const krkrz::ScopeTimer timer("<SubFrameStory::onInitialize::INIT_MENU> %g ms", kMilliseconds, kLogAboveMs);
            // Safe to repeat as a whole, because it reports false only before it has loaded any
            // layout.
            if (!initMenus()) {
                return 0;
            }
            initStep_ = 3;
            break;
        }
        case 3: {
            const krkrz::ScopeTimer timer("<SubFrameStory::onInitialize::> %g ms", kMilliseconds, kLogAboveMs);
            // Sets the next step itself: 4 when a load was requested, or 5 to skip the wait when
            // none was.
            initLoadRequest();
            break;
        }
        case 4:
            if (!waitForSaveIdle()) {
                return 0;
            }
            initStep_ = 5;
            break;
        case 5:
            if (!chooseScenario()) {
                return 0;
            }
            initStep_ = 6;
            break;
        case 6:
            if (!followPrologue()) {
                return 0;
            }
            initStep_ = 7;
            break;
        case 8:
            // A waiting jump advances by Kag's own frame interval, since onInitialize is given no
            // time step.
            if (!runPendingJump(krkrz::Kag::frameInterval())) {
                return 0;
            }
            initStep_ = 9;
            break;
        case 10:
            if (!menusReady()) {
                return 0;
            }
            initStep_ = 11;
            break;
        case 11:
            releaseInput();
            initStep_ = 12;
            break;
        // Step 12 ends here. finishInit sets the step back to 0, so a later start runs the whole
        // sequence again.
        default:
            finishInit();
            return 1;
        }
    }
}

// Brings the per-run flags to a known state and locks all input. The lock lasts until releaseInput
// at step 11, so the steps between run without the player interfering.
void SubFrameStory::initResources()
{
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        keys->inGameLock = 0;
        keys->setInGameMode();
    }
    if (const auto loader = loader::Loader::getInstance()) {
        for (std::int32_t i = 0; i < kResidentListCount; ++i) {
            char label[48];
            // Gives string_resident_res_list_000 to string_resident_res_list_002. That is 28
            // characters and the terminator, well within the buffer; labels without a row are
            // skipped.
            std::snprintf(label, sizeof label, "string_resident_res_list_%03d", static_cast<int>(i));
            if (const auto row = gamedata::GameDataUtil::findUiconst(label)) {
                loader->requestLoad(row->string_value(), kResidentListHint, kResidentListFlags);
            }
        }
    }
    menu::MenuSoundPlayer::instance().stopMenuBgm(true);

    MainFrame& frame = mainFrame();
    frame.blankUntilReady_ = true;
    frame.blankForLoad_ = false;
    selectId_ = 0;
    dialogId_ = 0;
    stepCounter_ = 0;
    loadRequested_ = false;
    quickLoadRequested_ = false;
    loadFailed_ = false;
    epilogueStarted_ = false;
    fadingIn_ = false;

    dynamicFontResolution_ = debug::dynamicChangeFontRenderResolution();

    StoryPlayController::createInstance();
    app::story::createUiLockWord();
    StoryPlayController* controller = StoryPlayController::instance();
    // A controller left enabled from an earlier run is stopped before it is disabled. releaseInput
    // enables it again.
    if (controller->enabled()) {
        controller->stopPlayMode();
        controller->setEnabled(false);
    }
    *app::story::uiLockWord() = app::story::kUiLockAll;
    frame.setInputLocked(true);

    // The defaults go in before the lookups, since intTunable changes a value only when its row
    // exists. Without a row for ing_drag_menu_length, for example, dragMenuLength_ stays at 256.
    dragCenterRange_ = 320;
    dragSideRange_ = 320;
    mouseoverUnderRange_ = 54;
    dragFastLength_ = 256;
    dragMenuLength_ = 256;
    dragBacklogLength_ = 256;
    dragTimelineLength_ = 256;
    intTunable("ing_drag_center_range", dragCenterRange_);
    intTunable("ing_drag_side_range", dragSideRange_);
    intTunable("ing_mouseover_under_range", mouseoverUnderRange_);
    intTunable("ing_drag_fast_length", dragFastLength_);
    intTunable("ing_drag_menu_length", dragMenuLength_);
    intTunable("ing_drag_backlog_length", dragBacklogLength_);
    intTunable("ing_drag_timeline_length", dragTimelineLength_);
    floatTunable("ing_timeline_open_time", timelineOpenTime_);
    floatTunable("ing_timeline_close_time", timelineCloseTime_);

    // A scene replay keeps the jump positions it was given; any other start sets them to -1.
    if (!app::story::rootvalues::sceneReplayMode()) {
        for (std::int32_t* position : app::story::rootvalues::jumpPositions()) {
            *position = -1;
        }
    }
    // finishInit pops this wait under the same first-boot test. If one condition changes the other
    // must too, or a wait is left over or popped without a push.
    if (!frame.isFirstBoot()) {
        pushWaiting();
    }
}

// Loads the layouts and hooks this frame up as joint behavior and download listener. It does not
// wait for the layouts to arrive; menusReady does that at step 10.
bool SubFrameStory::initMenus()
{
    if (menu::MenuApi::initialize() == 0) {
        return false;
    }
    MainFrame& frame = mainFrame();
    // Stand-in: the loader's resident pin and the GUI manager's layout batch
    // plug in here; until they exist nothing is pinned or batched.
    if (frame.sysMessageManager_ != nullptr) {
        frame.sysMessageManager_->setJointBehavior(this);
    }
    for (const char* layout : kResidentLayouts) {
        loadMenu(layout);
    }
    const bool firstBoot = frame.isFirstBoot();
    for (std::int32_t kind = 0; kind < kFunctionMenuCount; ++kind) {
        // On the first boot some function menus are left out; on later starts all
        // kFunctionMenuCount of them are loaded.
        if (!(firstBoot && skippedOnFirstBoot(kind))) {
            loadMenu(kFunctionMenuNames[static_cast<std::size_t>(kind)]);
        }
    }
    openMenuKind_ = -1;
    storyframe::showLayout("story", 0.0f);
    storyframe::showLayout("play", 0.0f);
    storyframe::hideLayout("history", 0.0f);
    if (const auto loader = loader::Loader::getInstance()) {
        // From here on the loader's events reach the onDownload methods of this frame.
        loader->setDownloadListener(this);
    }
    app::story::rootvalues::menusReady() = 1;
    menuHistory_.stopVoice();
    menuHistory_.setOpen(false);
    StoryPlayController::instance()->setMenuStory(&menuStory_);
    // With the backlog closed the shown selects take input again, the global
    // selects-enabled byte set.
    menu::MenuApi::setSelectEnabled(true);
    return true;
}

// Turns the requested slot and kind into an asynchronous load. Kind 0 or 1 wins over the slot:
// slot 3 with kind -1 loads slot 3, but slot 3 with kind 0 loads extra slot 0. Slot -1 with kind 2
// fits no branch, so it is logged and marked as failed, and start-up still goes on to step 4.
void SubFrameStory::initLoadRequest()
{
    // With play mode 0 the context and the play mode block start afresh, before any save is read
    // into them.
    if (app::story::rootvalues::playMode() == 0) {
        gamedata::cmn::GameDataRoot::instance()->context.reset();
        app::story::rootvalues::resetPlayModeBlock();
    }
    // These are references to the shared root values, so the -1 written at the end uses up the
    // request and a later start does not load it again.
    std::int32_t& slot = app::story::rootvalues::loadSlot();
    std::int32_t& kind = app::story::rootvalues::loadKind();
    if (slot < 0 && kind < 0) {
        loadRequested_ = false;
        initStep_ = 5;
        return;
    }
    loadRequested_ = true;
    if (kind == 0) {
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->loadGameDataAsyncFromExSlot(0);
        }
    } else if (kind == 1) {
        quickLoadRequested_ = true;
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->loadGameDataAsyncFromExSlot(1);
        }
    } else if (slot >= 0) {
        if (auto* saves = saveload::SaveloadManager::instance()) {
            saves->loadGameDataAsync(slot);
        }
    } else {
        MIREL_LOG_ERROR("failed to load data(%d, %d)", static_cast<int>(slot), static_cast<int>(kind));
        loadFailed_ = true;
    }
    slot = -1;
    kind = -1;
    initStep_ = 4;
}

// A missing database counts as idle, so start-up does not hang without one.
bool SubFrameStory::waitForSaveIdle() const
{
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    return (database == nullptr || !database->isBusy()) && !saveload::saveloadBusy();
}

// Returns true when nothing is left to wait for, which includes a failed jump: that one sets
// loadFailed_ and lets start-up continue.
bool SubFrameStory::runPendingJump(float dt)
{
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    std::shared_ptr<krkrz::JumpRequest> request = krkrz::Kag::jumpRequest();
    // A request counts as pending only if it exists and its kFinished flag is not set.
    const auto pending = [](const std::shared_ptr<krkrz::JumpRequest>& jump) {
        return jump != nullptr && (jump->flags & krkrz::JumpRequest::kFinished) == 0;
    };
    // During a select the jump is executed on the spot instead of through Kag::update. Its
    // callback runs before the request is cleared, and the request is then read again so that the
    // check below sees the current one.
    if (storyframe::flowTrackerInSelect() && pending(request) && scenario != nullptr) {
        std::int32_t elapsed = 0;
        request->execute(*scenario, elapsed);
        if (request->onFinished) {
            request->onFinished(true);
        }
        krkrz::Kag::clearJumpRequest();
        request = krkrz::Kag::jumpRequest();
    }
    if (pending(request)) {
        // Any non-zero result is a failure. On 0 the jump gets another call, and start-up stays at
        // step 8.
        if (krkrz::Kag::update(dt) != 0) {
            loadFailed_ = true;
            MIREL_LOG_ERROR("failed to load on jump");
            return true;
        }
        return false;
    }
    if (debug::showAllLineDebug()) {
        krkrz::TextTagStandIn::setLineWaitsOff(false, true);
    }
    if (const auto layer = krkrz::Kag::textLayer()) {
        layer->revealStyle().fadeInNormal = debug::textFadeinDebug();
        layer->revealStyle().fadeInRead = debug::textAlFadeinDebug();
    }
    return true;
}

// The tests stop at the first one that fails, so the load menu's worker is not asked to finish
// until the save menu's has. The control bar is opened only when all are ready and is placed at
// its closed position.
bool SubFrameStory::menusReady()
{
    if (menuSave_.finishWorker() == 0 || menuLoad_.finishWorker() == 0 || menuFlowchart_.finishWorker() == 0 ||
        menuControl_.layout() == nullptr) {
        return false;
    }
    menuControl_.requestOpen();
    setControlPosition(getControlClosedPosition());
    return true;
}

// Undoes the locks of initResources and then sets those that still apply. The order matters: the
// word is cleared first, a replay adds the story menu lock, and a running story bot finally
// overrides everything with the full lock.
void SubFrameStory::releaseInput()
{
    StoryPlayController::instance()->setEnabled(true);
    std::int32_t& lock = *app::story::uiLockWord();
    lock = 0;
    MainFrame& frame = mainFrame();
    frame.setInputLocked(false);
    app::story::rootvalues::flagsWord() |= app::story::rootvalues::kStoryStartingFlag;
    if (app::story::rootvalues::sceneReplayMode()) {
        lock |= app::story::kUiLockStoryMenu;
        app::story::rootvalues::flagsWord() |= app::story::rootvalues::kReplayFlag;
    }
    if (debug::DebugStoryBot::running() != nullptr) {
        lock = app::story::kUiLockAll;
        frame.setInputLocked(true);
    }
}

// Runs once, after input has been released, and picks the view the player first sees.
void SubFrameStory::finishInit()
{
    initStep_ = 0;
    if (dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance()) {
        database->checkRemovedPatchVersionCheckerRestriction();
    }
    storyframe::changeView(storyframe::flowTrackerInSelect() ? "select" : "story");
    if (dravel::fw::frame::MainFrame* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->setCursorHideDelay(kMouseCursorHideSeconds);
    }
    // During a timeline recording the debug setting is not read. An empty setting also leaves
    // showScenarioName_ unchanged.
    if (!tool::TimelineRecorder::getInstance()->isRecording()) {
        if (const std::optional<bool> show = debug::dispKsName()) {
            showScenarioName_ = *show;
        }
    }
    scenarioNameVisible_ = showScenarioName_;
    storyClock_ = 0.0f;
    systemSaveStart_ = 0.0f;
    app::story::rootvalues::skipping() = 0;
    // The first boot pushed no wait, so it pops none. Its story menu lock is added with |=, which
    // keeps any lock releaseInput left set.
    if (mainFrame().isFirstBoot()) {
        *app::story::uiLockWord() |= app::story::kUiLockStoryMenu;
        firstBootLock_ = true;
    } else {
        popWaiting();
    }
}

} // namespace mirel::app::frame::story
