/*
 * Plays one sound and then stays running, logging on each update while the sound has its resource.
 * Initialisation clears any black fade so the screen is visible, and the first update only moves
 * the state on. The second creates the sound and keeps it in sound_, which the last state goes on
 * asking.
 */
#include "game/app/frame/soundtest/SubFrameSoundTest.h"

#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundObject.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/TestInput.h"
#include "game/app/util/GameLog.h"
#include "game/app/vfx/VfxManager.h"

namespace mirel::app::frame::soundtest {

SubFrameSoundTest::SubFrameSoundTest() = default;
SubFrameSoundTest::~SubFrameSoundTest() = default;

std::int32_t SubFrameSoundTest::onInitialize()
{
    // Without a main frame the fade counts as unlocked.
    const bool fadeLocked = MainFrame::instance != nullptr && MainFrame::instance->fadeLocked_;
    if (vfx::VfxManager* vfx = vfx::VfxManager::instance(); vfx != nullptr && !fadeLocked) {
        vfx->fadeFromBlack(0.0f);
    }
    return 1;
}

std::int32_t SubFrameSoundTest::onUpdate(float)
{
    switch (updateState_) {
    case 0:
        updateState_ = 1;
        return 0;
    case 1:
        if (tvn::sound::SoundManager* sounds = tvn::sound::SoundManager::getInstance()) {
            sound_ = sounds->create(tvn::sound::SoundResourceId{kSoundName}, kSoundCategory);
            if (sound_) {
                sound_->play(tvn::sound::SoundPlayInfo{});
            }
        }
        // Moves on even when no sound could be created; there is no second try, and state 2 checks
        // sound_ for that reason.
        updateState_ = 2;
        return 0;
    case 2:
        // The test stays here until the game quits.
        if (sound_ && sound_->hasResource()) {
            MIREL_LOG_DEBUG("has resource");
        }
        return 0;
    default:
        return 0;
    }
}

bool SubFrameSoundTest::onTouchEnd(const std::int32_t*, const std::int32_t*, std::int32_t count, std::int32_t)
{
    return testInputSeen(count, inputSeen_);
}

} // namespace mirel::app::frame::soundtest
