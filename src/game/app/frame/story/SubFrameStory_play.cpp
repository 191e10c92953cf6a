// State 3, play: the scenario step with its speed, the ways out of play into
// the menus, the backlog, the panel and the hidden window, the hand-over of
// the ending song, and the message window's hide and show.
#include <memory>

#include "dravel/fw/media/SoundObject.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/krkrz/module/KagJumpRequests.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/krkrz/base/KagStoryFrame.h"
#include "game/app/krkrz/module/Kag.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

// Scenario time in fast mode and for the story bot's fastest setting.
constexpr float kFastScale = 8.0f;
constexpr float kBotFastestScale = 1024.0f;
constexpr std::int32_t kBotFastestSpeed = 5;
// The fade back in after a jump that waited on a choice.
constexpr float kJumpFadeSeconds = 1.0f;

// The music the ending scene takes over: kind 1 ends on one song, kinds 2
// and 3 on another.
const char* endingSong(std::int32_t kind)
{
    return kind == 1 ? "bgm46.fcd" : "bgm60.fcd";
}

} // namespace

float SubFrameStory::scenarioTimeStep(float dt) const
{
    if (const auto* bot = debug::DebugStoryBot::running(); bot != nullptr && bot->speedType() == kBotFastestSpeed) {
        return dt * kBotFastestScale;
    }
    const StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr) {
        return dt;
    }
    if (play->mode() == StoryPlayController::AUTO) {
        return dt * StoryPlayController::autoSpeed(play->speedIndex());
    }
    if (play->mode() == StoryPlayController::FAST) {
        return dt * kFastScale;
    }
    return dt;
}

std::int32_t SubFrameStory::updatePlay(float dt)
{
    if (app::story::rootvalues::endingRequest() != 0) {
        return updateEndingHandover();
    }
    StoryPlayController* play = StoryPlayController::instance();
    if (play == nullptr || play->mode() != StoryPlayController::REWIND) {
        app::story::rootvalues::skipping() = 0;
    }
    if (app::story::rootvalues::jumpInProgress() != 0) {
        return updateJumpInProgress(dt);
    }
    if (auto* bot = debug::DebugStoryBot::running(); bot != nullptr && !bot->continueInStory()) {
        return kLeave;
    }
    MainFrame& frame = mainFrame();
    frame.checkShortcutKeysInView();

    const std::uint32_t actions = readPointerActions(requestBits_);
    if (actions != 0 && play != nullptr && play->mode() == StoryPlayController::AUTO) {
        play->setMode(StoryPlayController::NORMAL);
        play->stopAutoPlay();
    }
    if (const std::int32_t state = openMenuByShortcut(actions); state != 0) {
        return state;
    }
    if ((actions & kActionBacklog) != 0) {
        openHistory();
        return kStateBacklog;
    }
    if ((actions & (kActionPanelFollow | kActionPanelOpen)) != 0) {
        menuControl_.requestOpen();
        openControlPanel((actions & kActionPanelFollow) != 0 ? kSlideOpen : kSlideFollowClosed, false);
        return kStatePanelSliding;
    }
    if (gesture_.tap || (requestBits_ & requestBit(kRequestAdvance)) != 0) {
        advanceOrShowWindow();
    }
    const bool dateTitleShowing = play != nullptr && play->dateTitle().isShowing();
    if (menuStory_.isOpen() && !tool::TimelineRecorder::getInstance()->isRecording() && menuStory_.hover[0] &&
        !menu::MenuApi::isYesNoSelectOpen() && !dateTitleShowing) {
        hideWindow();
        return kStateWindowHidden;
    }
    switch (dispatchActions(readKeyActions())) {
    case 1:
        return kStateQuickLoad;
    case 2:
        return kStateWindowHidden;
    case 3:
        return kStatePageSkip;
    default:
        break;
    }
    const float step = scenarioTimeStep(dt);
    if (krkrz::StoryFrameState::instance().openSaveMenu) {
        openSaveView();
        return kStateSaveFromPlay;
    }
    if (krkrz::Kag::update(step) != 0) {
        return kLeave;
    }
    drawEnabled_ = krkrz::Kag::stepped() != 0;
    menuHistory_.update(dt);
    return 0;
}

std::int32_t SubFrameStory::updateJumpInProgress(float dt)
{
    const std::shared_ptr<krkrz::JumpRequest> request = krkrz::Kag::jumpRequest();
    if (jumpPending() && flowTrackerInSelect()) {
        if (const auto scenario = krkrz::Kag::runningScenario()) {
            // A jump asked for while a choice waits is carried out here once,
            // since the choice holds the timeline that would run it.
            std::int32_t elapsed = 0;
            request->execute(*scenario, elapsed);
            if (request->onFinished) {
                request->onFinished(true);
            }
            krkrz::Kag::setJumpRequest({});
        }
    }
    if (!jumpPending()) {
        fadeFromBlack(kJumpFadeSeconds);
        app::story::rootvalues::jumpInProgress() = 0;
    }
    if (krkrz::Kag::update(dt) != 0) {
        return kLeave;
    }
    drawEnabled_ = true;
    return 0;
}

std::int32_t SubFrameStory::updateEndingHandover()
{
    MainFrame& frame = mainFrame();
    switch (endingStep_) {
    case 0:
        // The ending scene takes the song over and fades it out itself.
        if (const auto song =
                krkrz::KagSound::findBgmByResourceName(endingSong(app::story::rootvalues::endingKind()))) {
            frame.setHandoverSound(song->soundObject());
        }
        // The ending scene fades in from what the story left on screen.
        frame.fadeLocked_ = true;
        endingStep_ = 1;
        return 0;
    case 1:
        if (fadeFinished()) {
            endingStep_ = 2;
        }
        return 0;
    default:
        endingStep_ = 0;
        return kLeave;
    }
}

void SubFrameStory::hideWindow()
{
    app::story::rootvalues::messageWindowVisible() = 0;
    menu::MenuApi::setSelectVisible(false);
    menu::MenuApi::setSelectEnabled(false);
    if (StoryPlayController* play = StoryPlayController::instance()) {
        if (keyFastHold_ || dragFastHold_) {
            play->setSuspended(false, StoryPlayController::FAST);
        }
        if (keyRewindHold_ || dragRewindHold_) {
            play->setSuspended(false, StoryPlayController::REWIND);
        }
        play->refreshStatusIcon(false);
        play->pause();
    }
    keyFastHold_ = false;
    dragFastHold_ = false;
    keyRewindHold_ = false;
    dragRewindHold_ = false;
    if (menuStory_.isOpen() && !menuStory_.hover[0]) {
        menuStory_.hover[1] = true;
    }
}

void SubFrameStory::showWindow(bool keepPaused)
{
    app::story::rootvalues::messageWindowVisible() = 1;
    menu::MenuApi::setSelectVisible(true);
    menu::MenuApi::setSelectEnabled(true);
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->refreshStatusIcon(true);
        if (!keepPaused) {
            play->resume();
        }
    }
    if (menuStory_.isOpen()) {
        menuStory_.hover = {};
    }
}

void SubFrameStory::advanceOrShowWindow()
{
    if (app::story::rootvalues::messageWindowVisible() == 0) {
        showWindow(false);
        return;
    }
    // The scenario's advance byte: its next click wait passes at once. A
    // wait on buttons takes the advance as a press of its button, so that
    // Return and the pad go on there as a click does.
    if (const auto scenario = krkrz::Kag::runningScenario(); scenario != nullptr && !scenario->decideWaitingButton()) {
        scenario->setSkipNext(true);
    }
}

} // namespace mirel::app::frame::story
