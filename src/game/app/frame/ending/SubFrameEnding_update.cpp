// The ending frame's update: the roll and its music, the skips, the hold
// after the roll, the fade out, and what the ending leaves behind. A state
// change takes effect on the next update.
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/frame/ending/SubFrameEnding.h"

#include <algorithm>

#include "dravel/fw/input/Input.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/SceneFlowData.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/input/KeyActionTable.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/vfx/VfxManager.h"
#include "hiscore/HiScore.h"

namespace mirel::app::frame::ending {
namespace {

// Replays (play-mode flags set) may also skip with this action.
constexpr std::int32_t kReplaySkipAction = 7;
// Endings whose first sight raises a new-route notice.
constexpr std::int32_t kYunnGoodEnding = 0;
constexpr std::int32_t kKestleEnding = 1;
constexpr std::int32_t kYunnTrueEnding = 2;

bool endingActionTriggered(std::int32_t index)
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    if (input == nullptr || index < 0 || static_cast<std::size_t>(index) >= input->actionTable().size()) {
        return false;
    }
    return input->isActionTrigger(index) != 0;
}

bool inReplay()
{
    gamedata::cmn::GameDataRoot* common = gamedata::cmn::GameDataRoot::instance();
    return common != nullptr && gamedata::flowdata::playModeFlags(*common) != 0;
}

std::uint64_t* seenEndings()
{
    gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance();
    return product != nullptr ? &product->system.seeend : nullptr;
}

bool endingFadeLocked()
{
    return MainFrame::instance != nullptr && MainFrame::instance->fadeLocked_;
}

void fadeOutEnding()
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    if (effects != nullptr && !endingFadeLocked()) {
        effects->fadeToBlack(SubFrameEnding::kFadeOutSeconds);
    }
}

bool endingFadeFinished()
{
    const vfx::VfxManager* effects = vfx::VfxManager::instance();
    return effects == nullptr || effects->isFadeFinished();
}

} // namespace

std::int32_t SubFrameEnding::onUpdate(float dt)
{
    elapsed_ += dt;
    switch (updateState_) {
    case kWaitRollOpen:
        if (rollOpened_ != 0) {
            startRoll();
        }
        break;
    case kRolling:
        updateRolling();
        break;
    case kHoldAfterRoll:
        if (elapsed_ > endWaitUntil_) {
            updateState_ = kRollDone;
        }
        break;
    case kRollDone:
        updateRollDone();
        break;
    case kWaitNewCapture:
        if (vfx::VfxManager* effects = vfx::VfxManager::instance(); effects != nullptr && effects->hasCapture()) {
            effects->setSplitDrawing(true);
            fadeOutEnding();
            updateState_ = kFadeOutKeepCapture;
        }
        break;
    case kWaitPress:
        if (skipAsked()) {
            skipRequested_ = 1;
        }
        if (skipRequested_ != 0) {
            fadeOutEnding();
            updateState_ = kFadeOut;
        }
        break;
    case kFadeOut:
        if (endingFadeFinished()) {
            updateState_ = kDropCapture;
        }
        break;
    case kFadeOutKeepCapture:
        if (endingFadeFinished()) {
            updateState_ = kFinish;
        }
        break;
    case kDropCapture:
        if (captureCrossfade_ != 0) {
            if (vfx::VfxManager* effects = vfx::VfxManager::instance()) {
                effects->releaseCapture();
            }
        }
        updateState_ = kFinish;
        break;
    default:
        finish();
        updateState_ = kWaitRollOpen;
        return 1;
    }
    return 0;
}

void SubFrameEnding::startRoll()
{
    if (MainFrame::instance != nullptr) {
        MainFrame::instance->fadeLocked_ = false;
    }
    // Only the roll whose layout opened has anything to resume.
    for (menu::MenuEndRole* role : roles_) {
        role->resumeRoll();
    }
    rollStart_ = elapsed_;
    bgmStart_ += elapsed_;
    skipRequested_ = 0;
    updateState_ = kRolling;
}

void SubFrameEnding::updateRolling()
{
    if (prevBgm_ != nullptr && elapsed_ > prevBgmEnd_) {
        stopPrevBgm(prevBgmFade_);
    }
    if (!bgmStarted_ && elapsed_ > bgmStart_) {
        playEndBgm();
        bgmStarted_ = true;
    }
    if (captureCrossfade_ != 0) {
        if (vfx::VfxManager* effects = vfx::VfxManager::instance()) {
            effects->setCaptureAlpha(1.0f - std::min(1.0f, elapsed_ - rollStart_));
        }
    }
    if (skipAsked() || (inReplay() && endingActionTriggered(input::KeyActionTable::indexOf(kReplaySkipAction)))) {
        skipRequested_ = 1;
    }
    const std::uint64_t* seen = seenEndings();
    if (seen != nullptr && isSeen(*seen, endingNumber()) && skipRequested_ != 0 && staffRollIndex_ != kInterimRoll) {
        updateState_ = kRollDone;
        return;
    }
    if (anyRollFinished()) {
        // A press during a first viewing is only remembered until the roll
        // ends; the picture then holds for a fresh one.
        skipRequested_ = 0;
        endWaitUntil_ = elapsed_ + kEndHoldSeconds;
        updateState_ = kHoldAfterRoll;
    }
}

void SubFrameEnding::updateRollDone()
{
    vfx::VfxManager* effects = vfx::VfxManager::instance();
    if (captureCrossfade_ != 0 && staffRollIndex_ == kInterimRoll && effects != nullptr) {
        // The interim roll hands its last picture on to the story.
        if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
            keys->inGameLock = 0;
        }
        effects->releaseCapture();
        effects->requestCapture();
        updateState_ = kWaitNewCapture;
        return;
    }
    updateState_ = kWaitPress;
}

bool SubFrameEnding::skipAsked() const
{
    return endingActionTriggered(input::KeyActionTable::indexOfAction6()) ||
           debug::DebugStoryBot::running() != nullptr || tool::TimelineRecorder::getInstance()->isRecording();
}

void SubFrameEnding::finish()
{
    if (prevBgm_ != nullptr) {
        // A roll skipped before the song's time: it still fades out, and the
        // main frame must not keep the stopped song for the next scene.
        stopPrevBgm(kLateSongFadeSeconds);
    }
    const std::int32_t ending = endingNumber();
    // Out of range numbers (see EndingTable.h) reach no achievement and no bit.
    if (const char* achievement = endingAchievement(ending)) {
        hiscore::unlockAchievement(achievement);
    }
    raiseNewRouteNotices(ending);
    if (std::uint64_t* seen = seenEndings()) {
        *seen |= seenBit(ending);
    }
    stopEndBgm();
}

void SubFrameEnding::raiseNewRouteNotices(std::int32_t ending)
{
    gamedata::zym::GameDataRoot* product = gamedata::zym::GameDataRoot::instance();
    if (product == nullptr) {
        return;
    }
    const std::uint64_t seen = product->system.seeend;
    const bool yunnGoodSeen = isSeen(seen, kYunnGoodEnding);
    const bool yunnTrueSeen = isSeen(seen, kYunnTrueEnding);
    if (ending == kKestleEnding && !isSeen(seen, kKestleEnding)) {
        gamedata::flowdata::newRouteNotice1(*product) = 1;
    } else if (ending == kYunnGoodEnding && !yunnGoodSeen && !yunnTrueSeen) {
        gamedata::flowdata::newRouteNotice2(*product) = 1;
    } else if (ending == kYunnTrueEnding && !yunnTrueSeen && !yunnGoodSeen) {
        gamedata::flowdata::newRouteNotice2(*product) = 1;
    }
}

} // namespace mirel::app::frame::ending
