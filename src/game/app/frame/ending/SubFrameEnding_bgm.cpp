// The ending frame's music: the end BGM chosen by the staff roll, with the
// gallery marks it brings, and the story song handed over by the main frame.
#include "game/app/frame/ending/SubFrameEnding.h"

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"

namespace mirel::app::frame::ending {
namespace {

// The menu music category; the end BGM loops between the file's loop points.
constexpr tvn::sound::SoundCategory kEndBgmCategory = 4;

} // namespace

void SubFrameEnding::prepareEndBgm()
{
    if (MainFrame::instance != nullptr) {
        prevBgm_ = MainFrame::instance->handoverSound_;
    }
    const EndingRoll& roll = endingRoll(staffRollIndex_);
    endBgmName_ = roll.bgmFile != nullptr ? roll.bgmFile : "";
    if (gamedata::cmn::GameDataRoot* common = gamedata::cmn::GameDataRoot::instance()) {
        for (const char* bgm : roll.heardBgms) {
            if (bgm != nullptr) {
                common->system.openBgm(bgm);
            }
        }
        if (roll.openedPicture != nullptr) {
            common->system.openPicture(roll.openedPicture);
        }
    }
    const EndingTiming timing = readEndingTiming(staffRollIndex_);
    bgmStart_ = timing.bgmStart;
    prevBgmEnd_ = timing.prevBgmEnd;
    prevBgmFade_ = timing.prevBgmFade;
}

void SubFrameEnding::playEndBgm()
{
    if (endBgmName_.empty()) {
        return;
    }
    stopEndBgm();
    tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance();
    if (sounds == nullptr) {
        return;
    }
    endBgm_ = sounds->create({endBgmName_}, kEndBgmCategory);
    if (endBgm_ != nullptr) {
        tvn::sound::SoundPlayInfo info;
        info.flags = tvn::sound::kPlayFileLoop;
        endBgm_->play(info);
    }
}

void SubFrameEnding::stopEndBgm()
{
    if (endBgm_ != nullptr) {
        endBgm_->stop(0.0f);
        endBgm_.reset();
    }
}

void SubFrameEnding::stopPrevBgm(float fade)
{
    prevBgm_->stop(fade);
    prevBgm_.reset();
    if (MainFrame::instance != nullptr) {
        MainFrame::instance->setHandoverSound(nullptr);
    }
}

} // namespace mirel::app::frame::ending
