// The story frame's per-frame update: the order of one frame, the state
// dispatch, and the states that are not menus or the panel (start, first
// fade-in, the save-list wait, the backlog, the hidden window, page skip,
// the quick-load run and the leave after a fade).
#include <algorithm>
#include <array>

#include "dravel/fw/db/Database.h"
#include "dravel/fw/debug/EventTrace.h"
#include "dravel/fw/frame/MainFrame.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/frame/story/StoryResidentSounds.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/saveload/SaveloadAccess.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// The overlay's font view whose size sets the text's render size.
const orlet::OlQID kTextViewName("story2_h");

// The requests one frame consumes, in this order, at most one of each.
constexpr std::array<std::uint8_t, 10> kConsumedRequests = {1, 2, 13, 14, 15, 16, 3, 4, 12, 5};

// The first fade-in waits this many frames (more after a load, whose stage
// needs time to settle) and then fades over kFadeInSeconds.
constexpr std::int32_t kFadeInFrames = 5;
constexpr std::int32_t kFadeInFramesAfterLoad = 60;
constexpr float kFadeInSeconds = 0.25f;
// The story menu opens no sooner than this after its save-list wait began.
constexpr float kSaveListWaitSeconds = 2.0f;
// The debug story bot's speed settings.
constexpr std::int32_t kBotFastSpeeds[] = {0, 5};
constexpr std::int32_t kBotFirstAutoSpeed = 2;
constexpr std::int32_t kBotLastAutoSpeed = 4;

// While the flow tracker's choice waits the story keys take their
// alternative form (Up moves the choice's focus instead of skipping back),
// as the story starts with them; a menu's keys are left alone. Followed at
// the end of the frame that opened or decided the choice, so that the next
// frame's keys are read with the new map.
void followChoiceKeyMode()
{
    input::GameKeyMap* keys = input::GameKeyMap::instance();
    if (keys == nullptr || keys->inputMode() > input::GameKeyMap::kInGameAlt) {
        return;
    }
    const bool alternative = flowTrackerInSelect();
    if (alternative && keys->inputMode() != input::GameKeyMap::kInGameAlt) {
        keys->setInGameAltMode();
    } else if (!alternative && keys->inputMode() != input::GameKeyMap::kInGame) {
        keys->setInGameMode();
    }
}

} // namespace

std::int32_t SubFrameStory::onUpdate(float dt)
{
    if (const std::int32_t result = driveRecorder(); result >= 0) {
        return result;
    }
    applyBotSpeed();
    updateDebugLineDisplay();
    updateCursorHideDelay();
    wheelCooldown_ = std::max(0.0f, wheelCooldown_ - dt);
    requestBits_ = consumeRequests();
    ++stepCounter_;
    storyClock_ += dt;
    updateServices(dt);
    updateFontResolution();

    const std::int32_t next = runState(dt);
    if (next < 0) {
        return 1;
    }
    if (next > 0) {
        enterStoryState(next);
    }
    followChoiceKeyMode();
    if (gesture_.touchActive()) {
        gesture_.touchTime += dt;
    }
    gesture_.clearFlags();
    wheelDelta_ = 0;
    return 0;
}

std::int32_t SubFrameStory::driveRecorder()
{
    tool::TimelineRecorder& recorder = *tool::TimelineRecorder::getInstance();
    if (recorder.takeFlag(tool::TimelineRecorder::kFinished)) {
        mainFrame().requestQuit();
        return 0;
    }
    if (recorder.takeFlag(tool::TimelineRecorder::kRestartScene)) {
        return 1;
    }
    if (!recorder.isRecording()) {
        return -1;
    }
    // Playing through to a watched line: the window shows and the pages
    // advance; otherwise the pictures are taken without the window.
    if (recorder.mode() == 1 && !recorder.hasFrameCallback()) {
        if (storyState_ == kStateWindowHidden) {
            showWindow(false);
            enterStoryState(kStatePlay);
        } else {
            advanceOrShowWindow();
        }
    } else if (storyState_ == kStatePlay) {
        hideWindow();
        enterStoryState(kStateWindowHidden);
    }
    return -1;
}

void SubFrameStory::enterStoryState(std::int32_t next)
{
    if (auto* observer = dravel::fw::debug::eventObserver()) observer->onStoryState(storyState_, next);
    storyState_ = next;
}

void SubFrameStory::applyBotSpeed()
{
    StoryPlayController* play = StoryPlayController::instance();
    const debug::DebugStoryBot* bot = debug::DebugStoryBot::running();
    if (bot == nullptr || play == nullptr) {
        return;
    }
    const std::int32_t speed = bot->speedType();
    if (std::find(std::begin(kBotFastSpeeds), std::end(kBotFastSpeeds), speed) != std::end(kBotFastSpeeds)) {
        if (play->mode() != StoryPlayController::FAST) {
            play->setFastMode(true);
        }
    } else if (speed >= kBotFirstAutoSpeed && speed <= kBotLastAutoSpeed && play->enabled()) {
        // Only normal play or auto play at another speed is taken over: a
        // pause, fast mode or rewind is the story's own and stays.
        const std::int32_t index = speed - kBotFirstAutoSpeed;
        const bool normal = play->mode() == StoryPlayController::NORMAL;
        const bool otherSpeed = play->mode() == StoryPlayController::AUTO && play->speedIndex() != index;
        if (normal || otherSpeed) {
            play->setResumeMode(StoryPlayController::NORMAL);
            play->setMode(StoryPlayController::AUTO);
            play->startAutoPlay(index);
        }
    }
}

std::uint32_t SubFrameStory::consumeRequests()
{
    std::uint32_t bits = 0;
    MainFrame& frame = mainFrame();
    for (const std::uint8_t id : kConsumedRequests) {
        if (frame.cancelRequest(id)) {
            bits |= requestBit(id);
        }
    }
    return bits;
}

void SubFrameStory::updateServices(float dt)
{
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->update(dt);
    }
    menu::MenuApi::update(dt);
    if (gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
        // The text window is drawn through the overlay's font view on every
        // screen shape; a menu over the story hides it.
        gamedata::flowdata::storyTextShown(*root) = 1;
        gamedata::flowdata::textWindowUncovered(*root) = menuCommonBg_.isOpen() || menuStoryMain_.isOpen() ? 0 : 1;
    }
    menuCommonBg_.updateBlur();
    menuStory_.updateStatusIcon(dt);
    menuControl_.update(dt);
}

void SubFrameStory::updateFontResolution()
{
    const ContentRect& content = mainFrame().contentRect();
    const std::array<float, 2> size = {static_cast<float>(content.width), static_cast<float>(content.height)};
    if (!dynamicFontResolution_ || size == lastScreenSize_) {
        return;
    }
    std::int32_t width = 0;
    std::int32_t height = 0;
    menuStory_.getFontViewSize(kTextViewName, width, height);
    if (width == 0 || height == 0) {
        return;
    }
    // Twice the view's size keeps the text sharp when the view is scaled up.
    textTextureSize_ = {width * 2, height * 2};
    lastScreenSize_ = size;
    if (const auto layer = krkrz::Kag::textLayer()) {
        layer->setRenderSize(textTextureSize_[0], textTextureSize_[1]);
        layer->recalcTextMetrics();
    }
}

std::int32_t SubFrameStory::runState(float dt)
{
    switch (storyState_) {
    case kStateStart:
        return updateStart(dt);
    case kStateFadeIn:
        return updateFadeIn(dt);
    case kStatePlay:
        return updatePlay(dt);
    case kStateStoryMenu:
        return updateStoryMenu(dt);
    case kStateWaitSaves:
        return updateWaitSaves(dt);
    case kStateBacklog:
        return updateBacklog(dt);
    case kStatePanelOpen:
        return updateControlDrag(dt);
    case kStatePanelSliding:
        return updateControlSlide(dt);
    case kStateSaveFromPlay:
        return updateDirectSave(dt);
    case kStateLoadFromPlay:
        return updateDirectLoad(dt);
    case kStateConfigFromPlay:
        return updateDirectConfig(dt);
    case kStateTitleFromPlay:
        return updateBackToTitle();
    case kStateReplayEndFromPlay:
        return updateReplayEndConfirm();
    case kStateQuickLoad:
        return updateQuickLoadConfirm();
    case kStateWindowHidden:
        return updateWindowHidden(dt);
    case kStatePageSkip:
        return updatePageSkip(dt);
    case kStateQuickLoadRunning:
        return updateQuickLoadRunning(dt);
    case kStateLeaveAfterFade:
        return updateLeaveAfterFade(dt);
    default:
        return 0;
    }
}

std::int32_t SubFrameStory::updateStart(float dt)
{
    if (loadFailed_) {
        // Nothing was loaded, so no scenario would ever report its end:
        // the story leaves at once and the scene flow decides what follows.
        mainFrame().blankUntilReady_ = false;
        setInGameLock();
        MIREL_LOG_ERROR("load failed");
        return kLeave;
    }
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        if (flowTrackerInSelect()) {
            keys->setInGameAltMode();
        } else {
            keys->setInGameMode();
        }
    }
    requestResidentSounds();
    enterStoryState(kStateFadeIn);
    return updateFadeIn(dt);
}

std::int32_t SubFrameStory::updateFadeIn(float dt)
{
    MainFrame& frame = mainFrame();
    if (epilogueStarted_) {
        // The epilogue fades in on its own, but the frame must not stay
        // blanked under it.
        frame.blankUntilReady_ = false;
        app::story::rootvalues::flagsWord() &= ~app::story::rootvalues::kStoryStartingFlag;
        return kStatePlay;
    }
    if (tool::TimelineRecorder::getInstance()->isRecording()) {
        frame.blankUntilReady_ = false;
        fadeFromBlack(0.0f);
        return kStatePlay;
    }
    if (fadingIn_) {
        if (fadeFinished()) {
            setInGameLock();
            fadingIn_ = false;
            app::story::rootvalues::flagsWord() &= ~app::story::rootvalues::kStoryStartingFlag;
            return kStatePlay;
        }
    } else {
        // The scenario runs while the fade-in holds, so the stage is ready
        // (its resources synced) when the fade starts.
        const std::int32_t frames = loadRequested_ ? kFadeInFramesAfterLoad : kFadeInFrames;
        if (stepCounter_ >= frames && !krkrz::KAGResource::isSyncPending()) {
            frame.blankUntilReady_ = false;
            fadeFromBlack(kFadeInSeconds);
            fadingIn_ = true;
        }
    }
    if (krkrz::Kag::update(dt) != 0) {
        return kLeave;
    }
    drawEnabled_ = krkrz::Kag::stepped() != 0;
    return 0;
}

std::int32_t SubFrameStory::updateWaitSaves(float dt)
{
    waitTime_ += dt;
    MainFrame& frame = mainFrame();
    if (waitPushed_ == 0) {
        if (auto* engine = dravel::fw::frame::mainFrameInstance()) {
            engine->pushWaiting(false);
        }
        waitPushed_ = 1;
    }
    if (!saveload::saveloadListReady() || waitTime_ <= kSaveListWaitSeconds) {
        return 0;
    }
    showMenuLayout("storymenu", "storymenu");
    frame.setInputLocked(false);
    if (auto* engine = dravel::fw::frame::mainFrameInstance()) {
        engine->clearWaiting();
    }
    waitPushed_ = 0;
    waitTime_ = 0.0f;
    return kStateStoryMenu;
}

std::int32_t SubFrameStory::updateBacklog(float dt)
{
    menuHistory_.update(dt);
    menuHistory_.closeOnCancel();
    if (!menuHistory_.closeRequest && (requestBits_ & requestBit(kRequestClose)) == 0) {
        return 0;
    }
    menuHistory_.close(false);
    returnToStoryView();
    krkrz::StoryFrameState& frame = krkrz::StoryFrameState::instance();
    if (frame.backlogJump) {
        // The history's jump back: play waits for it, then fades in.
        frame.backlogJump = false;
        app::story::rootvalues::jumpInProgress() = 1;
    }
    return kStatePlay;
}

bool SubFrameStory::windowStaysShown() const
{
    return app::story::rootvalues::endingRequest() != 0 || app::story::rootvalues::blockingInt() != 0 ||
           (app::story::rootvalues::sceneReplayMode() && (requestBits_ & requestBit(kRequestSpecialPlay)) != 0);
}

std::int32_t SubFrameStory::updateWindowHidden(float dt)
{
    if (!windowStaysShown()) {
        if (readPointerActions(requestBits_) != 0) {
            showWindow(true);
            return kStatePlay;
        }
        if (gesture_.tap || (requestBits_ & requestBit(kRequestAdvance)) != 0) {
            // The window is hidden here, so this shows it: play goes on.
            advanceOrShowWindow();
            return kStatePlay;
        }
        if (readKeyActions() == 0 && (!menuStory_.isOpen() || menuStory_.hover[0] || menuStory_.hover[1])) {
            if (krkrz::Kag::update(dt) != 0) {
                return kLeave;
            }
            drawEnabled_ = krkrz::Kag::stepped() != 0;
            menuHistory_.update(dt);
            return 0;
        }
    }
    showWindow(false);
    return kStatePlay;
}

std::int32_t SubFrameStory::updatePageSkip(float dt)
{
    constexpr float kPageSkipScale = 16.0f;
    // The scenario's own page-skip request: its page wait moves it on and
    // the next text clears it, which is where the page skip ends.
    const auto endPageSkip = [] { krkrz::Kag::setSkipRequest(0); };
    if (windowStaysShown()) {
        endPageSkip();
        return kStatePlay;
    }
    const std::uint32_t actions = readPointerActions(requestBits_);
    if (const std::int32_t state = openMenuByShortcut(actions); state != 0) {
        endPageSkip();
        return state;
    }
    if ((actions & kActionBacklog) != 0) {
        endPageSkip();
        openHistory();
        return kStateBacklog;
    }
    if ((actions & (kActionPanelFollow | kActionPanelOpen)) != 0) {
        endPageSkip();
        menuControl_.requestOpen();
        openControlPanel((actions & kActionPanelFollow) != 0 ? kSlideOpen : kSlideFollowClosed, false);
        return kStatePanelSliding;
    }
    if (krkrz::Kag::update(dt * kPageSkipScale) != 0) {
        return kLeave;
    }
    drawEnabled_ = true;
    menuHistory_.update(dt);
    return krkrz::Kag::skipRequest() != 0 ? 0 : kStatePlay;
}

std::int32_t SubFrameStory::updateQuickLoadRunning(float dt)
{
    serveQuickLoad();
    if (app::story::rootvalues::quickLoad() == 0) {
        return kLeave;
    }
    return krkrz::Kag::update(dt) != 0 ? kLeave : 0;
}

std::int32_t SubFrameStory::updateLeaveAfterFade(float dt)
{
    if (krkrz::Kag::moduleState().requests.autoSaveRequested != 0) {
        krkrz::Kag::update(dt);
        return 0;
    }
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    if ((database != nullptr && database->isBusy()) || saveload::saveloadBusy() || !fadeFinished()) {
        return 0;
    }
    mainFrame().setInputLocked(false);
    return kLeave;
}

} // namespace mirel::app::frame::story
