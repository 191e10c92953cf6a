// The mode operations of the story play controller. Modes change only as
// its transition table allows:
//   NORMAL -> AUTO and back            by the callers (setMode + start/stopAutoPlay)
//   NORMAL, AUTO -> FAST, REWIND       setSuspended (true), setFastMode (true)
//   FAST, REWIND -> the mode before    setSuspended (false), setFastMode (false), stopPlayMode
//   AUTO, FAST, REWIND <-> PAUSED      pause, resume
// every other request is ignored.
#include <memory>

#include "game/app/frame/story/StoryPlayController.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/menu/StoryOverlay.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/module/KagSound.h"

namespace mirel::app::frame::story {
namespace {

std::shared_ptr<krkrz::KagScenario> currentScenario()
{
    return krkrz::Kag::runningScenario();
}

void setFastFlag(bool on)
{
    if (const std::shared_ptr<krkrz::KagScenario> running = currentScenario()) {
        running->setSkipMode(on);
    }
}

void stopPlayVoicesAndEffects()
{
    krkrz::KagSound::stopAllVoices();
    krkrz::KagSound::stopAllSe();
}

void switchAutoPlay(bool on)
{
    if (krkrz::Kag::autoPlay() != on) {
        krkrz::Kag::switchAutoPlay(on ? 1 : 0);
    }
}

bool isTemporary(std::int32_t mode)
{
    return mode == StoryPlayController::FAST || mode == StoryPlayController::REWIND;
}

// Fast mode may not start on a line not yet read while "autotextskip" is on.
bool fastRefused()
{
    const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance();
    return root != nullptr && root->config.autotextskip && !krkrz::Kag::isCurrentLineRead();
}

} // namespace

void StoryPlayController::startAutoPlay(std::int32_t index)
{
    switchAutoPlay(true);
    speedIndex_ = index;
    if (isSpeedIndex(index)) {
        applySoundSpeed(autoSpeed(index));
    }
    hideStatusIcon();
    if (isSpeedIndex(index)) {
        showStatusIcon(kIconAuto + index);
    }
}

void StoryPlayController::stopAutoPlay()
{
    switchAutoPlay(false);
    applySoundSpeed(1.0f);
    if (menuStory_ != nullptr) {
        hideStatusIcon();
        menuStory_->showStatusIcon(kIconAutoStopped, true, kAutoStoppedIconSeconds);
    }
}

void StoryPlayController::setFastMode(bool on)
{
    if (!enabled_ || mode_ == PAUSED || currentScenario() == nullptr) {
        return;
    }
    if (on && fastRefused()) {
        return;
    }
    // The table's own guards first: fast starts only from NORMAL or AUTO and
    // ends only from FAST, so the sounds and the fast flag follow the mode.
    if (on ? mode_ != NORMAL && mode_ != AUTO : mode_ != FAST) {
        return;
    }
    if (on) {
        stopPlayVoicesAndEffects();
    }
    setSuspended(on, FAST);
    setFastFlag(on);
}

void StoryPlayController::setSuspended(bool on, std::int32_t mode)
{
    if (!isTemporary(mode)) {
        return;
    }
    if (on) {
        // Only NORMAL and AUTO may be interrupted: a paused mode is resumed
        // first, and one temporary mode does not stack on another.
        if (mode_ != NORMAL && mode_ != AUTO) {
            return;
        }
        const std::int32_t previous = mode_;
        resumeMode_ = previous;
        mode_ = mode;
        if (previous == AUTO) {
            stopAutoPlay();
        }
        hideStatusIcon();
        showStatusIcon(mode == FAST ? kIconFast : kIconRewind);
        return;
    }
    if (mode_ != mode) {
        return;
    }
    mode_ = resumeMode_;
    resumeMode_ = mode;
    if (mode_ == AUTO) {
        startAutoPlay(speedIndex_);
    } else {
        hideStatusIcon();
    }
}

void StoryPlayController::stopPlayMode()
{
    if (mode_ == PAUSED) {
        mode_ = pausedMode_ == PAUSED ? NORMAL : pausedMode_;
    }
    switch (mode_) {
    case AUTO:
        mode_ = NORMAL;
        stopAutoPlay();
        break;
    case FAST:
        if (enabled_) {
            setSuspended(false, FAST);
            setFastFlag(false);
        }
        break;
    case REWIND:
        if (enabled_) {
            setSuspended(false, REWIND);
            stopPlayVoicesAndEffects();
            krkrz::Kag::setReverseMode(false);
        }
        break;
    default:
        break;
    }
}

void StoryPlayController::pause()
{
    if (mode_ == NORMAL || mode_ == PAUSED) {
        return;
    }
    pausedMode_ = mode_;
    mode_ = PAUSED;
    switch (pausedMode_) {
    case AUTO:
        switchAutoPlay(false);
        applySoundSpeed(1.0f);
        break;
    case FAST:
        setFastFlag(false);
        break;
    case REWIND:
        krkrz::Kag::setReverseMode(false);
        break;
    default:
        break;
    }
}

void StoryPlayController::resume()
{
    if (!enabled_) {
        stopPlayMode();
    }
    if (mode_ != PAUSED) {
        return;
    }
    mode_ = pausedMode_;
    switch (mode_) {
    case AUTO:
        switchAutoPlay(true);
        if (isSpeedIndex(speedIndex_)) {
            applySoundSpeed(autoSpeed(speedIndex_));
        }
        break;
    case FAST:
        setFastFlag(true);
        break;
    case REWIND:
        krkrz::Kag::setReverseMode(true);
        break;
    default:
        break;
    }
}

} // namespace mirel::app::frame::story
