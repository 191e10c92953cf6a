// The scene-control panel: the day timeline that slides up from the bottom
// edge. States 8 (sliding: following the finger, easing open or closed) and
// 7 (open: the day jump), and the panel's position on its "menu_root" node.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/app/fw/backlog/BacklogManager.h"
#include "game/app/util/GameLog.h"
#include "game/app/frame/story/ControlPanelGeometry.h"
#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/story/StoryRootValues.h"
#include "game/app/frame/story/SubFrameStory.h"
#include "game/app/frame/story/SubFrameStory_local.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/text/KAGTextCursor.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"

namespace mirel::app::frame::story {

using namespace storyframe;

namespace {

constexpr float kHalfPi = util::EaseProgress::kHalfPi;
constexpr float kJumpNoticeSeconds = 3.0f;

// The elapsed time at which the curve has covered `fraction`.
float elapsedFor(std::int32_t direction, float fraction, float rate)
{
    // The clamp keeps asin within its domain, so a panel slightly outside its travel cannot turn
    // the elapsed time into NaN.
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    // Each branch inverts its own curve: direction 0 covers sin(angle), which starts fast, and the
    // other covers 1 - cos(angle), which starts slowly. Half the way is therefore a third of the
    // duration for direction 0 (asin 0.5 is 30 of 90 degrees) and two thirds for the other.
    const float angle = direction == 0 ? std::asin(clamped) : kHalfPi - std::asin(1.0f - clamped);
    return angle / rate;
}

} // namespace

ControlPanelGeometry SubFrameStory::panelGeometry() const
{
    return ControlPanelGeometry::of(mainFrame().contentRect());
}

std::array<float, 2> SubFrameStory::getControlClosedPosition() const
{
    const ControlPanelGeometry geometry = panelGeometry();
    return {static_cast<float>(geometry.x), static_cast<float>(geometry.closedY)};
}

std::array<float, 2> SubFrameStory::getControlOpenPosition() const
{
    const ControlPanelGeometry geometry = panelGeometry();
    return {static_cast<float>(geometry.x), static_cast<float>(geometry.openY)};
}

// A missing node is only logged, so the slide's state machine carries on without it.
void SubFrameStory::setControlPosition(const std::array<float, 2>& position)
{
    if (!menuControl_.setRootPosition(position)) {
        MIREL_LOG_ERROR("control menu_root not found!");
    }
}

bool SubFrameStory::getControlPosition(std::array<float, 2>& position) const
{
    if (!menuControl_.getRootPosition(position)) {
        MIREL_LOG_ERROR("control menu_root not found!");
        return false;
    }
    return true;
}

// Prepares a slide but moves nothing: updateControlSlide does the moving once the frame is in the
// sliding state. A nonzero blockingInt leaves everything as it was, slideMode_ included.
void SubFrameStory::openControlPanel(std::int32_t mode, bool quiet)
{
    if (app::story::rootvalues::blockingInt() != 0) {
        return;
    }
    MainFrame& frame = mainFrame();
    // Input stays locked until the slide ends, either in enterControlPanel or in the closed branch
    // of updateControlSlide.
    frame.setInputLocked(true);
    frame.touchLocked_ = false;
    menu::MenuApi::setSelectVisible(false);
    menuControl_.close();
    // Stopping the old ease makes the next open or close step start a new one from wherever the
    // panel is then.
    slideEase_.running = false;
    slideMode_ = mode;
    if (mode == kSlideOpen) {
        setTimelineKeyMode();
    } else if (mode == kSlideClose) {
        setInGameKeyMode();
    }
    // The cancel sound belongs to leaving an open panel, whether by closing it or by starting to
    // drag it. The day jump passes quiet because it closes the panel itself.
    if ((mode == kSlideClose || mode == kSlideFollowOpen) && !quiet) {
        playUiSound(kUiSoundCancel);
    }
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->holdDateTitle();
        play->pause();
    }
    if (menuStory_.isOpen()) {
        // hover[0] has to be read before it is cleared: {true, x} becomes {false, false}, and
        // {false, x} becomes {false, true}.
        menuStory_.hover[1] = !menuStory_.hover[0];
        menuStory_.hover[0] = false;
    }
}

void SubFrameStory::enterControlPanel()
{
    setControlPosition(getControlOpenPosition());
    playUiSound(kUiSoundDecide);
    menuControl_.enter();
    changeView("play");
    mainFrame().setInputLocked(false);
    // Menu keys that are already set are kept; from other modes the panel takes the timeline keys,
    // which also covers an opening that began as a drag.
    if (keyMode() != input::GameKeyMap::kMenu) {
        setTimelineKeyMode();
    }
}

// Starts the ease partway along, so that a panel let go in mid-travel goes on from there without a
// jump. The duration must be above zero, which both callers check, since it divides here.
void SubFrameStory::startSlideEase(std::int32_t direction, float duration, float covered)
{
    slideEase_.curve = direction;
    slideEase_.duration = duration;
    slideEase_.scale = kHalfPi / duration;
    slideEase_.elapsed = elapsedFor(direction, covered, slideEase_.scale);
    slideEase_.running = true;
}

void SubFrameStory::advanceSlideEase(float dt)
{
    // Time stops once it has passed the duration, so elapsed ends at most one dt beyond it.
    if (slideEase_.elapsed >= 0.0f && slideEase_.elapsed <= slideEase_.duration) {
        slideEase_.elapsed += dt;
    }
}

// Returns 0 to stay in the sliding state, or else the next state. A follow mode only changes
// slideMode_ when the finger is done, and the ease begins on the following call.
std::int32_t SubFrameStory::updateControlSlide(float dt)
{
    const ControlPanelGeometry geometry = panelGeometry();
    const auto openY = static_cast<float>(geometry.openY);
    const auto closedY = static_cast<float>(geometry.closedY);
    // At least 1, so that the covered fractions below never divide by zero.
    const float travel = std::max(closedY - openY, 1.0f);
    // The closed position is the fallback, because the result of getControlPosition is not looked
    // at here.
    std::array<float, 2> position = getControlClosedPosition();
    getControlPosition(position);
    const auto x = static_cast<float>(geometry.x);

    switch (slideMode_) {
    case kSlideFollowClosed:
    case kSlideFollowOpen: {
        // A fling is tested before the release, so it decides the direction wherever the panel
        // stands; a plain release goes by the snap position instead.
        if (slideMode_ == kSlideFollowClosed ? gesture_.flungUp : gesture_.flungDown) {
            slideMode_ = slideMode_ == kSlideFollowClosed ? kSlideOpen : kSlideClose;
            return 0;
        }
        if (!gesture_.touchActive()) {
            slideMode_ = geometry.snapsClosed(position[1]) ? kSlideClose : kSlideOpen;
            return 0;
        }
        // Until there is a last position the start stands in for it, which gives no movement. With
        // openY 200 and closedY 1000, a finger going from 900 to 700 lifts a closed panel from
        // 1000 to 800.
        const std::int32_t pointerY = gesture_.lastY >= 0 ? gesture_.lastY : gesture_.startY;
        const float from = slideMode_ == kSlideFollowClosed ? closedY : openY;
        setControlPosition({x, std::clamp(from + static_cast<float>(pointerY - gesture_.startY), openY, closedY)});
        return 0;
    }
    case kSlideOpen:
        // A panel already at openY, for example after a drag all the way up, needs no ease and
        // opens in this call.
        if (position[1] > openY && timelineOpenTime_ > 0.0f) {
            if (!slideEase_.running) {
                startSlideEase(0, timelineOpenTime_, (closedY - position[1]) / travel);
            } else {
                advanceSlideEase(dt);
            }
            const float progress = static_cast<float>(slideEase_.value());
            setControlPosition({x, closedY - progress * (closedY - openY)});
            // At full progress the code goes on below and opens the panel in the same frame.
            if (progress < 1.0f) {
                return 0;
            }
        }
        // Without a usable opening time the panel is open at once.
        slideEase_.running = false;
        enterControlPanel();
        mainFrame().setInputLocked(false);
        return kStatePanelOpen;
    case kSlideClose: {
        menuStory_.hover = {};
        // Without a closing time progress stays 1, so the panel lands on closedY in this call.
        float progress = 1.0f;
        if (timelineCloseTime_ > 0.0f) {
            if (!slideEase_.running) {
                startSlideEase(1, timelineCloseTime_, (position[1] - openY) / travel);
            } else {
                advanceSlideEase(dt);
            }
            progress = static_cast<float>(slideEase_.value());
        }
        const float y = openY + progress * (closedY - openY);
        if (y >= closedY) {
            // Closed: the panel parks below the screen and play goes on, with
            // the keys the slide locked given back.
            setControlPosition({x, closedY});
            menuControl_.requestClose();
            slideEase_.running = false;
            slideMode_ = kSlideDone;
            mainFrame().setInputLocked(false);
            returnToStoryView();
            return kStatePlay;
        }
        setControlPosition({x, y});
        return 0;
    }
    default:
        return kStatePlay;
    }
}

// Runs the open panel: a chosen day takes over the whole frame, so no tap, fling or close request
// is handled until its jump is done.
std::int32_t SubFrameStory::updateControlDrag(float dt)
{
    if (menuControl_.busy()) {
        return 0;
    }
    if (menuControl_.step() == menu::MenuControl::kStepJumpChosen) {
        return updateDayJump(dt);
    }
    menuControl_.closeOnCancel();
    const bool closeRequested = (requestBits_ & requestBit(kRequestClose)) != 0 || menuControl_.closeRequest;
    // Cleared as soon as it is read, so that one request closes the panel once.
    menuControl_.closeRequest = false;
    std::array<float, 2> position = getControlOpenPosition();
    getControlPosition(position);
    // Screen y grows downward: with the panel's top at 200, a tap at 150 closes it and one at 250
    // does not.
    const bool tapAbove = gesture_.tap && static_cast<float>(gesture_.tapY) < position[1];
    if (tapAbove || gesture_.flungDown || closeRequested) {
        openControlPanel(kSlideClose, false);
        return kStatePanelSliding;
    }
    if (gesture_.touchActive() && (gesture_.movedUp || gesture_.movedDown)) {
        openControlPanel(kSlideFollowOpen, false);
        return kStatePanelSliding;
    }
    return 0;
}

// Works over several frames in two phases told apart by flowJumpPending_: first the jump is
// requested, then its end is awaited. Kag::update runs first in both, and a nonzero result leaves
// the story.
std::int32_t SubFrameStory::updateDayJump(float dt)
{
    if (krkrz::Kag::update(dt) != 0) {
        return kLeave;
    }
    const bool autosaving = krkrz::Kag::moduleState().requests.autoSaveRequested != 0;
    if (!flowJumpPending_) {
        // A new jump waits until a requested autosave and an earlier jump are through.
        if (autosaving || jumpPending()) {
            return 0;
        }
        if (auto* backlog = fw::backlog::BacklogManager::instance()) {
            backlog->clear();
        }
        const auto day = menuControl_.timeline().getTodayData(menuControl_.chosenIndex(), false);
        if (day != nullptr && !day->ksfile.empty() && krkrz::Kag::setNextScenario(day->ksfile + ".ks")) {
            krkrz::Kag::requestJumpToLine(0, {});
        }
        // This only sets up the closing slide; the panel starts to move when the second phase
        // returns kStatePanelSliding.
        openControlPanel(kSlideClose, true);
        app::story::rootvalues::loadedGame() = 1;
        app::story::rootvalues::countAsPlayed() = 1;
        flowJumpPending_ = true;
        return 0;
    }
    if (jumpPending()) {
        return 0;
    }
    addSystemMessage("string_msg_jump", kJumpNoticeSeconds);
    if (StoryPlayController* play = StoryPlayController::instance()) {
        play->stopPlayMode();
    }
    flowJumpPending_ = false;
    menuControl_.leaveJump();
    if (const auto layer = krkrz::Kag::textLayer()) {
        layer->lineCursor().setVisible(false);
        layer->pageCursor().setVisible(false);
    }
    return kStatePanelSliding;
}

} // namespace mirel::app::frame::story
