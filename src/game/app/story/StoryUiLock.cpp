/*
 * Gives the story frame state's lock mask a lifetime of its own: a static flag records whether the
 * word exists, and uiLockWord answers null without it.
 */
#include "game/app/story/StoryUiLock.h"

#include "game/app/krkrz/base/KagStoryFrame.h"

namespace mirel::app::story {
namespace {

bool& lockWordPresent()
{
    static bool present = false;
    return present;
}

} // namespace

std::int32_t* uiLockWord()
{
    return lockWordPresent() ? &krkrz::StoryFrameState::instance().lockMask : nullptr;
}

void createUiLockWord()
{
    // A second create keeps the lock bits already set.
    if (!lockWordPresent()) {
        lockWordPresent() = true;
        krkrz::StoryFrameState::instance().lockMask = 0;
    }
}

void deleteUiLockWord()
{
    lockWordPresent() = false;
    krkrz::StoryFrameState::instance().lockMask = 0;
}

} // namespace mirel::app::story
